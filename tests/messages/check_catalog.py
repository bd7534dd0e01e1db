#!/usr/bin/env python3
"""Fails when the Japanese catalog and the code's texts disagree.

Every text the code marks for people (Tr, TrFormat, TrMark) is extracted by xgettext and must
have a Japanese translation in po/ja.po that is neither empty nor fuzzy and that keeps the
English's {N} places, each as often; a text in the catalog that the code no longer uses is
reported too, so that a changed English text cannot keep its old translation.

usage: check_catalog.py SOURCE_ROOT CATALOG.po
"""

import re
import subprocess
import sys
from pathlib import Path

FOLDERS = ["apps", "author", "common", "encoder", "handheld", "platform", "publish", "scenario"]
PLACE = re.compile(r"\{[0-9]+\}")


def unquote(text):
    return bytes(text, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def entries(po_text):
    """(msgid, msgstr, fuzzy) of each entry of a .po text, the header left out."""
    found = []
    fuzzy = False
    field = None
    parts = {}

    def finish():
        if "msgid" in parts and parts["msgid"] != "":
            found.append((parts["msgid"], parts.get("msgstr", ""), fuzzy))

    for line in po_text.splitlines():
        line = line.strip()
        if not line:
            continue
        if line.startswith("#,"):
            if "msgid" in parts:
                finish()
                parts, fuzzy = {}, False
            fuzzy = "fuzzy" in line
            continue
        if line.startswith("#"):
            continue
        match = re.match(r'^(msgid|msgstr|msgctxt|msgid_plural)\s+"(.*)"$', line)
        if match:
            if match.group(1) == "msgid" and "msgid" in parts:
                finish()
                parts, fuzzy = {}, (fuzzy if "msgid" not in parts else False)
            field = match.group(1)
            parts[field] = unquote(match.group(2))
        elif line.startswith('"') and field:
            parts[field] += unquote(line[1:-1])
    finish()
    return found


def main():
    root, catalog = Path(sys.argv[1]), Path(sys.argv[2])
    sources = sorted(
        str(p.relative_to(root))
        for folder in FOLDERS
        for p in (root / folder).rglob("*")
        if p.suffix in (".cpp", ".h")
    )
    extracted = subprocess.run(
        ["xgettext", "--language=C++", "--from-code=UTF-8", "--keyword=Tr",
         "--keyword=TrFormat:1", "--keyword=TrMark", "--omit-header", "--no-wrap", "-o", "-"]
        + sources,
        cwd=root, check=True, capture_output=True, text=True).stdout
    used = {msgid for msgid, _, _ in entries(extracted)}
    translated = {msgid: (msgstr, fuzzy) for msgid, msgstr, fuzzy in entries(catalog.read_text("utf-8"))}

    faults = []
    for msgid in sorted(used):
        if msgid not in translated:
            faults.append(f"no translation: {msgid!r}")
            continue
        msgstr, fuzzy = translated[msgid]
        if fuzzy or not msgstr:
            faults.append(f"{'fuzzy' if fuzzy else 'empty'} translation: {msgid!r}")
        elif sorted(PLACE.findall(msgid)) != sorted(PLACE.findall(msgstr)):
            faults.append(f"the places differ: {msgid!r} -> {msgstr!r}")
    for msgid in sorted(set(translated) - used):
        faults.append(f"not used by the code any more: {msgid!r}")
    for fault in faults:
        print(fault)
    print(f"{len(used)} texts, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
