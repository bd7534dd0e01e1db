#!/usr/bin/env python3
"""Writes the scenarios the replay's exploration is measured on, as kiv_sce.txt in FOLDER.

  replay_stories.py menus K FOLDER   K two-way menus in a row, a page after each choice; both
                                     ways of each menu meet at the next one
  replay_stories.py hub ROOMS FOLDER a hub the player keeps coming back to: wings of two
                                     of the ROOMS rooms each, every room turning its switch on,
                                     and a way out whose ending is gated by the switches: the
                                     ending of the first room not seen, or of them all
"""
import os
import sys


def menus(k):
    lines = ["*init", "/msg,Start\\n,//"]
    for i in range(1, k + 1):
        lines += [f"*m{i}", f"/sel,Left,l{i},Right,r{i},//,x",
                  f"*l{i}", f"/msg,Left at {i}.\\n,//", f"/go,m{i + 1}",
                  f"*r{i}", f"/msg,Right at {i}.\\n,//", f"/go,m{i + 1}"]
    lines += [f"*m{k + 1}", "/msg,The end.\\n,//", "/exit"]
    return lines


def hub(rooms):
    # A menu has at most three rows: the hub leads to wings of two rooms each and the way out.
    wings = [list(range(r, min(r + 2, rooms + 1))) for r in range(1, rooms + 1, 2)]
    lines = ["*init", "/msg,The hall.\\n,//"]
    for w, wing in enumerate(wings):
        hub = f"hub{w}"
        lines += [f"*{hub}", "/fill,0"]
        menu = "/sel"
        for r in wing:
            menu += f",Room {r},room{r}"
        if len(wing) == 1:
            menu += ",Back,hub0"
        further = f"hub{w + 1}" if w + 1 < len(wings) else "leave"
        lines += [menu + f",{'On' if further != 'leave' else 'Leave'},{further},//,x"]
        for r in wing:
            lines += [f"*room{r}", f"/on,{r}", f"/go,look{r}",
                      f"*look{r}", f"/msg,Room {r}.\\n,//", "/go,hub0"]
    # The ending is that of the first room not seen; with every room seen, the last one.
    lines += ["*leave"]
    for r in range(1, rooms + 1):
        lines += [f"/if,{r},seen{r},//", f"/go,ending{r - 1}", f"*seen{r}"]
    lines += [f"/go,ending{rooms}"]
    for e in range(rooms + 1):
        lines += [f"*ending{e}", f"/msg,Ending {e}.\\n,//", "/exit"]
    return lines


def main():
    kind, count, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    lines = menus(count) if kind == "menus" else hub(count)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "kiv_sce.txt"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


main()
