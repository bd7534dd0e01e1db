#include "scenario/script_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "scenario/failures.h"

namespace kiv::scenario {

namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}
}  // namespace

void ScriptReader::Open(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    throw ScenarioFailure("The script " + file.string() +
                          " cannot be opened: " + std::strerror(errno));
  }
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) throw ScenarioFailure("The script " + file.string() + " cannot be read.");
  OpenText(std::move(text));
}

void ScriptReader::OpenText(std::string text) {
  text_ = std::move(text);
  Rewind();
}

bool ScriptReader::AtEnd() const {
  for (std::size_t i = position_; i < text_.size(); ++i) {
    if (!IsBlank(text_[i]) && !IsLineEnd(text_[i])) return false;
  }
  return true;
}

void ScriptReader::SkipBlanks() {
  while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
}

void ScriptReader::SkipLineEnd() {
  if (text_[position_] == '\r' && position_ + 1 < text_.size() && text_[position_ + 1] == '\n') {
    ++position_;
  }
  ++position_;
  ++line_;
}

std::string ScriptReader::ReadField() {
  if (AtEnd()) {
    throw ScenarioFailure(
        "The script ends where a command still needs a field: a field was read after the end "
        "of the script.");
  }
  SkipBlanks();
  field_line_ = line_;
  std::string field;

  if (position_ < text_.size() && text_[position_] == '"') {
    ++position_;
    while (position_ < text_.size() && text_[position_] != '"' && !IsLineEnd(text_[position_])) {
      field.push_back(text_[position_++]);
    }
    if (position_ < text_.size() && text_[position_] == '"') ++position_;
    // Whatever stands between the closing quote and the field's end is dropped.
    while (position_ < text_.size() && text_[position_] != ',' && !IsLineEnd(text_[position_])) {
      ++position_;
    }
  } else {
    while (position_ < text_.size() && text_[position_] != ',' && !IsLineEnd(text_[position_])) {
      field.push_back(text_[position_++]);
    }
    while (!field.empty() && IsBlank(field.back())) field.pop_back();
  }

  ran_to_text_end_ = position_ >= text_.size();
  if (!ran_to_text_end_) {
    if (text_[position_] == ',') {
      ++position_;
    } else {
      SkipLineEnd();
    }
  }
  return field;
}

}  // namespace kiv::scenario
