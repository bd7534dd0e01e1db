/*
 * Turns a label that was looked for and not found into an error, with the closest label of the
 * script added as a guess. Both reports take that guess from one list of suggestions, built on
 * first use and kept for later calls. When the guess becomes the wanted label once its full-width
 * characters and outer blanks are made plain, a second error goes to the guess's own line.
 */
#include "author/missing_labels.h"

#include "author/plain_form.h"
#include "author/text_checks.h"
#include "common/messages.h"

namespace kiv::author {

namespace {

constexpr std::string_view kEntryLabel = "*init";

}  // namespace

void MissingLabels::ReportEntry() {
  const std::optional<FieldOffset> meant = suggestions().ClosestTo(kEntryLabel);
  found_.Error(1, std::string(Tr("label \"*init\" is missing: the monitor starts there")) +
                      (meant ? DidYouMean(*meant) : std::string()));
  if (meant) ReportLookAlike(*meant, kEntryLabel, std::string(Tr("the monitor's start")));
}

void MissingLabels::Report(const CommandUse& use, const LabelUse& jump) {
  const std::string label = JumpLabel(walk_, jump);
  const std::string role = JumpRole(use, jump);
  std::string finding = TrFormat("label {1} is missing ({2})", Quoted(label), role);
  std::optional<FieldOffset> meant;
  // A second "*" leaves `meant` empty, so such a finding carries neither a guess nor a second
  // error.
  if (label.size() > 1 && label[1] == '*') {
    finding += Tr("; the label is written without its \"*\"");
  } else {
    const PlainForm written = PlainFormOf(walk_.Text(jump.field));
    if (written.Differs()) finding += TrFormat(": {1}", HowWritten(written));
    meant = suggestions().ClosestTo(label);
    if (meant) finding += DidYouMean(*meant);
  }
  found_.Error(walk_.Line(jump.field), finding);
  if (meant) {
    ReportLookAlike(*meant, label, TrFormat("{1} on line {2}", role, walk_.Line(jump.field)));
  }
}

std::string MissingLabels::DidYouMean(FieldOffset meant) const {
  return TrFormat("; did you mean {1} (line {2})?", Quoted(walk_.Text(meant)), walk_.Line(meant));
}

void MissingLabels::ReportLookAlike(FieldOffset field, std::string_view label,
                                    const std::string& seeker) {
  const std::string_view text = walk_.Text(field);
  const PlainForm plain = PlainFormOf(text);
  // Wanted "*end": a field "＊end" has the plain form "*end" and is told, while a merely similar
  // "*ent" is plain already and stops here.
  if (!plain.Differs() || plain.text != label) return;
  // Several jumps can lead to the same field; the insert fails from the second on, so the field
  // gets one error.
  if (!told_look_alikes_.insert(field).second) return;
  found_.Error(walk_.Line(field), TrFormat("{1} is not the label {2} that {3} looks for: {4}",
                                           Quoted(text), Quoted(label), seeker, HowWritten(plain)));
}

LabelSuggestions& MissingLabels::suggestions() {
  if (!suggestions_) {
    // The list must exist before the two loops below, which add to it through `suggestions_`.
    suggestions_.emplace([this](FieldOffset field) { return walk_.Text(field); });
    walk_.ForEachLabel([this](FieldOffset field) { suggestions_->AddCandidate(field); });
    for (const FieldOffset field : walk_.LabelLookAlikes()) suggestions_->AddCandidate(field);
  }
  return *suggestions_;
}

}  // namespace kiv::author
