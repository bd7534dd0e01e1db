#include "author/diagnostics.h"

#include <algorithm>

namespace kiv::author {

void Diagnostics::Add(int line, Severity severity, std::string text) {
  if (!known_.emplace(line, severity, text).second) return;
  found_.push_back(Diagnostic{line, severity, std::move(text)});
}

std::vector<Diagnostic> Diagnostics::Sorted() const {
  std::vector<Diagnostic> sorted = found_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  return sorted;
}

}  // namespace kiv::author
