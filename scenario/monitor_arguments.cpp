/*
 * Turns the command line into one settings object in a single pass from left to right, stopping at
 * the first mistake with one line of error text and no result. An option's value may follow as the
 * next argument or stand after "=" in the same one. Switch lists are checked here, number by
 * number, while key presses go to their own parser, whose reason is passed on behind the option's
 * name. A help or version request only sets a flag, so the arguments after it are still checked.
 */
#include "scenario/monitor_arguments.h"

#include <charconv>
#include <vector>

#include "common/messages.h"
#include "common/shift_jis.h"
#include "common/utf8_path.h"
#include "scenario/module1.h"

namespace kiv::scenario {

namespace {

// "3,17,42": each a switch's number, 0 to 127.
std::optional<std::vector<int>> ParseSwitches(std::string_view text, std::string& error) {
  std::vector<int> numbers;
  // An empty item is refused, so "", "3," and "3,,17" all fail: after "3," the search resumes at
  // offset 2, the end of the text, where substr still gives an empty view.
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = text.find(',', at);
    const std::string_view item =
        text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    int number = -1;
    const auto [end, failure] = std::from_chars(item.data(), item.data() + item.size(), number);
    // The end check refuses trailing characters as in "3x", and from_chars skips no spaces, so "3,
    // 17" fails at " 17". The sign is tested before the cast, which would make -1 a huge number.
    if (item.empty() || failure != std::errc{} || end != item.data() + item.size() || number < 0 ||
        std::size_t(number) >= kSwitchCount) {
      error = TrFormat("--switches: \"{1}\" is no switch (the switches are 0 to {2})", item,
                       kSwitchCount - 1);
      return std::nullopt;
    }
    numbers.push_back(number);
    if (comma == std::string_view::npos) return numbers;
    at = comma + 1;
  }
}

}  // namespace

std::optional<MonitorArguments> ParseMonitorArguments(std::span<const std::string_view> arguments,
                                                      std::string& error) {
  MonitorArguments parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    std::optional<std::string_view> inline_value;
    // Only arguments with "--" are split, at their first "=", so a folder named "a=b" stays whole
    // and "--at=x=y" gives the value "x=y".
    if (argument.starts_with("--") && argument.find('=') != std::string_view::npos) {
      inline_value = argument.substr(argument.find('=') + 1);
      argument = argument.substr(0, argument.find('='));
    }
    // Taking the next argument moves the loop's index past it, so each option calls this once.
    // That argument is taken even if it starts with "--".
    const auto value = [&]() -> std::optional<std::string_view> {
      if (inline_value) return inline_value;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    if (argument == "--help" || argument == "-h") {
      parsed.help = true;
    } else if (argument == "--version") {
      parsed.version = true;
    } else if (argument == "--at") {
      const auto label = value();
      std::string_view name = label.value_or("");
      // "scene2" and "*scene2" both end as "*scene2"; a lone "*" counts as no label.
      if (name.starts_with('*')) name.remove_prefix(1);
      if (name.empty()) {
        error = Tr("--at needs a label, such as \"--at scene2\"");
        return std::nullopt;
      }
      parsed.session.start.label = "*" + sjis::FromUtf8(name);
    } else if (argument == "--switches") {
      const auto text = value();
      if (!text) {
        error = Tr("--switches needs the switches to turn on, such as \"--switches 3,17\"");
        return std::nullopt;
      }
      const auto numbers = ParseSwitches(*text, error);
      if (!numbers) return std::nullopt;
      // A repeated option replaces the earlier list instead of adding to it.
      parsed.session.start.switches_on = *numbers;
    } else if (argument == "--keys") {
      const auto text = value();
      if (!text) {
        error = Tr("--keys needs the presses, such as \"A A Down A\"");
        return std::nullopt;
      }
      std::string why;
      const auto presses = ParsePresses(*text, why);
      if (!presses) {
        error = "--keys: " + why;
        return std::nullopt;
      }
      parsed.session.presses = *presses;
    } else if (argument.starts_with("-") && argument != "-") {
      error = TrFormat("unknown option \"{1}\"", argument);
      return std::nullopt;
    } else if (parsed.folder) {
      error = TrFormat("one folder only: \"{1}\" is a second", argument);
      return std::nullopt;
    } else {
      parsed.folder = PathFromUtf8(argument);
    }
  }
  return parsed;
}

}  // namespace kiv::scenario
