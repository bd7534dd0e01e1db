/*
 * Collects findings, dropping repeats as they arrive by means of a set of indices into `found_`,
 * and hands them out sorted by line.
 */
#include "author/diagnostics.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace kiv::author {

std::size_t Diagnostics::SameHash::operator()(std::uint32_t index) const {
  const Diagnostic& d = (*found)[index];
  return std::hash<std::string_view>{}(d.text) ^
         (std::size_t(d.line) * 2 + std::size_t(d.severity));
}

bool Diagnostics::SameFinding::operator()(std::uint32_t a, std::uint32_t b) const {
  const Diagnostic& x = (*found)[a];
  const Diagnostic& y = (*found)[b];
  return x.line == y.line && x.severity == y.severity && x.text == y.text;
}

Diagnostics::Diagnostics() : known_(0, SameHash{&found_}, SameFinding{&found_}) {}

void Diagnostics::Add(int line, Severity severity, std::string text) {
  found_.push_back(Diagnostic{line, severity, std::move(text)});
  // The finding must be in `found_` before the insert, as the set hashes and compares it through
  // its index; a repeat is then taken off again.
  if (!known_.insert(std::uint32_t(found_.size() - 1)).second) found_.pop_back();
}

std::vector<Diagnostic> Diagnostics::TakeSorted() {
  // The indices mean nothing once `found_` is emptied, so they go with it.
  known_.clear();
  std::vector<Diagnostic> sorted = std::move(found_);
  found_.clear();
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  return sorted;
}

}  // namespace kiv::author
