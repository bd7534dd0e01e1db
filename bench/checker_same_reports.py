#!/usr/bin/env python3
"""Two kiv_check builds give the same report, exit status and map over many scripts.

    bench/checker_same_reports.py OLD_KIV_CHECK NEW_KIV_CHECK [count] [seed]

Writes `count` random scenarios (default 2200) from `seed` (default 1) and checks each with
both programs, with --graph: the reports, the exit statuses and the DOT maps must be byte for
byte the same. The scripts are scenes of commands whose fields are mostly of the kind the
command reads and now and then of any kind: labels that stand twice, are missing or written
with full-width characters and blanks, switches never set, numbers too wide, pictures and
music that are missing, runaway pages and menus, loops that never wait, quoted fields, commas,
every kind of line end, bytes that are no Shift-JIS, and some saved as UTF-8 or UTF-16. The
scenarios of tests/checker, the checker's fuzz corpus and a generated scenario of 2 MB are
compared as well. Prints the count compared and each script that differs (kept in a folder
that is named), and exits with 1 when any does. A refactoring of the checker is held to it;
it is not run by CI, being slow.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

COMMANDS = ["/exit", "/msg", "/pic", "/bgm", "/!", "/go", "/delay", "/sel", "/on", "/off",
            "/if", "/iff", "/fill"]
NAMES = ["a", "b", "c", "d", "e", "init", "scene1", "scene2", "森"]
TEXTS = ["森の奥へすすむ。\\n", "はい\\n", "\\c", "ABC", "長い" * 30 + "\\n", "", "左へ", "右へ",
         "ｶﾀｶﾅ", "a\\nb\\nc\\nd\\ne\\nf\\ng\\n", "①②", "//"]
NUMBERS = ["0", "5", "127", "128", "-1", "70000", "１２", "abc", "3x", "1000", " 7", "0x10",
           "2147483648", "32768", "-32769", "", "3", "12.", "5.x", "-3.", "1.5", "007"]
PICTURES = ["title", "missing", "pics\\title", "TITLE", "title.bmp", ""]
MUSIC = ["theme", "none", "theme.mid", ""]
ODD = [b"\x80", b"\xff", b"\x81\x20", b"\xa0", b"\x82", b"\x81\x7f"]


def label_name(rng):
    name = rng.choice(NAMES)
    roll = rng.random()
    if roll < 0.06:
        return "zz" + name  # missing
    if roll < 0.09:
        return "*" + name  # written with its star
    if roll < 0.11:
        return "ｂ" if name == "b" else name + "　"
    if roll < 0.13:
        return name.upper()
    return name


def label_field(rng):
    name = rng.choice(NAMES)
    roll = rng.random()
    if roll < 0.05:
        return "＊" + name
    if roll < 0.08:
        return "　*" + name
    if roll < 0.10:
        return '"*' + name + '"'
    if roll < 0.12:
        return " *" + name + " "
    return "*" + name


def any_field(rng):
    pool = rng.choice([COMMANDS, NAMES, TEXTS, NUMBERS, PICTURES, MUSIC])
    field = rng.choice(pool)
    roll = rng.random()
    if roll < 0.03:
        return "／" + field.lstrip("/")
    if roll < 0.05:
        return field + "　"
    if roll < 0.07:
        return '"' + field + ',x"'
    return field


def command(rng):
    word = rng.choice(COMMANDS)
    fields = [word]
    off = lambda: rng.random() < 0.12  # a field of any kind where a kind is due

    def pick(pool):
        return any_field(rng) if off() else pool()

    if word == "/msg":
        for _ in range(rng.randint(0, 4)):
            fields.append(pick(lambda: rng.choice(TEXTS[:-1])))
        if rng.random() < 0.9:
            fields.append("//")
    elif word == "/sel":
        for _ in range(rng.randint(0, 4)):
            fields += [pick(lambda: rng.choice(TEXTS[:-1])), pick(lambda: label_name(rng))]
        if rng.random() < 0.9:
            fields += ["//", pick(lambda: label_name(rng))]
    elif word in ("/pic",):
        fields.append(pick(lambda: rng.choice(PICTURES)))
    elif word in ("/bgm",):
        fields.append(pick(lambda: rng.choice(MUSIC)))
    elif word == "/go":
        fields.append(pick(lambda: label_name(rng)))
    elif word in ("/delay", "/on", "/off", "/fill"):
        fields.append(pick(lambda: rng.choice(NUMBERS)))
    elif word in ("/if", "/iff"):
        fields.append(pick(lambda: rng.choice(NUMBERS)))
        for _ in range(2):
            fields.append("//" if rng.random() < 0.2 else pick(lambda: label_name(rng)))
    return fields


def script(rng):
    fields = []
    if rng.random() < 0.9:
        fields.append("*init" if rng.random() < 0.9 else rng.choice(["＊init", "*init　", "*Init"]))
    for _ in range(rng.randint(0, 12)):
        if rng.random() < 0.4:
            fields.append(label_field(rng))
        for _ in range(rng.randint(0, 5)):
            roll = rng.random()
            if roll < 0.8:
                fields += command(rng)
            else:
                fields.append(any_field(rng))
    if rng.random() < 0.2 and fields:
        fields.insert(rng.randrange(len(fields)), label_field(rng))
    return fields


def encode(rng, fields):
    encoding = rng.choices(["cp932", "utf-8", "utf-16-le", "utf-16-be"], [90, 6, 2, 2])[0]
    out = bytearray()
    if encoding.startswith("utf-16") and rng.random() < 0.8:
        out += b"\xff\xfe" if encoding.endswith("le") else b"\xfe\xff"
    if encoding == "utf-8" and rng.random() < 0.5:
        out += b"\xef\xbb\xbf"
    ends = ["\r\n"] * 6 + ["\n", "\r", ",", " \t\r\n"]
    for field in fields:
        text = field
        if rng.random() < 0.03:
            text = "  " + text
        out += text.encode(encoding, errors="replace")
        if encoding == "cp932" and rng.random() < 0.01:
            out += rng.choice(ODD)
        out += rng.choice(ends).encode(encoding)
    if rng.random() < 0.1:
        out += "\r\n\r\n".encode(encoding)
    if rng.random() < 0.05 and out:
        del out[rng.randrange(len(out)):]
    return bytes(out)


def run(program, folder, graph):
    if os.path.exists(graph):
        os.remove(graph)
    done = subprocess.run([program, folder, "--graph", graph], capture_output=True, timeout=120)
    dot = open(graph, "rb").read() if os.path.exists(graph) else None
    # The folder is named in the report: the same one for both programs.
    return done.returncode, done.stdout, done.stderr, dot


def large_scenario(path, size):
    with open(path, "wb") as f:
        f.write(b"*init\r\n")
        written, i = 7, 0
        while written < size:
            piece = ("*scene%d\r\n/pic\r\ntitle\r\n/msg\r\n森の奥へすすむ。\\n\r\n\\c\r\n//\r\n"
                     "/on\r\n%d\r\n/if\r\n%d\r\nscene%d\r\nscene%d\r\n"
                     "/sel\r\n左へ\r\nscene%d\r\n右へ\r\nscene%d\r\n//\r\n"
                     % (i, i % 128, (i + 1) % 128, i + 1, i + 1, i + 1, i + 1)).encode("cp932")
            f.write(piece)
            written += len(piece)
            i += 1
        f.write(b"*scene%d\r\n/exit\r\n" % i)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 2200
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    work = tempfile.mkdtemp(prefix="checker-same-")
    folder = os.path.join(work, "scenario")
    os.makedirs(folder)
    demo = os.path.join(os.path.dirname(os.path.dirname(new)), "demo")
    for media in ("title.bmp", "theme.mid"):
        if os.path.exists(os.path.join(demo, media)):
            shutil.copy(os.path.join(demo, media), folder)
    fixed = []
    for base, _, files in os.walk(os.path.join(ROOT, "tests")):
        fixed += [os.path.join(base, f) for f in files if f == "kiv_sce.txt"]
    corpus = os.path.join(ROOT, "tests", "fuzz", "corpus", "fuzz_checker")
    fixed += [os.path.join(corpus, f) for f in sorted(os.listdir(corpus))]
    differing = 0
    total = 0
    script_path = os.path.join(folder, "kiv_sce.txt")
    for k in range(len(fixed) + 1 + count):
        if k < len(fixed):
            shutil.copy(fixed[k], script_path)
        elif k == len(fixed):
            large_scenario(script_path, 2 * 1000 * 1000)
        else:
            with open(script_path, "wb") as f:
                f.write(encode(rng, script(rng)))
        results = [run(p, folder, os.path.join(work, "map.dot")) for p in (old, new)]
        total += 1
        if results[0] != results[1]:
            differing += 1
            kept = os.path.join(work, "differs-%d.txt" % k)
            shutil.copy(script_path, kept)
            print("differs:", kept)
    print("%d scripts compared (%d fixed, 1 large, %d random), %d differ" %
          (total, len(fixed), count, differing))
    if differing == 0:
        shutil.rmtree(work)
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
