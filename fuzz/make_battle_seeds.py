#!/usr/bin/env python3
"""Writes seed inputs for fuzz_battle from real robots.

usage: fuzz/make_battle_seeds.py --cli BUILD/cli/gantrex-cli OUT_DIR ROBOT...

Each ROBOT is a robot file (.bot: its BYTECODE and HARDWARE blocks are used)
or a source text (.txt, compiled with `gantrex-cli compile`; a "# Hardware:"
line gives its hardware, else it carries every weapon). Writes one solo battle
per robot and a handful of mixed battles of two to six robots, in the input
form described at the top of fuzz/fuzz_battle.cpp.
"""
import argparse
import os
import random
import re
import struct
import subprocess
import sys

OPERATOR_BASE = 0x78000000
REGISTER_BASE = 0x79000000

# Bit order of the 3 flag bytes (fuzz_battle.cpp, ReadEntry).
FLAGS = ["BULLETS", "LASERS", "MINES", "FLAMETHROWER", "MISSILES", "GRENADES", "FEEDBACK_GUN",
         "GLUEBALL", "PAINTBALL", "REFLECTORS", "TACNUKES", "MISSILES0450", "RBULLETS", "XBULLETS",
         "STUNNERS", "HELLBORES", "MINES0450", "SCANNERS", "NONEGENERGY"]
ARMOR = ["", "REACTIVE_ARMOR", "IMPACT_ARMOR", "THERMAL_ARMOR", "PHOTOCELL_ARMOR", "CAMOFLAGE_ARMOR",
         "FLAK_ARMOR", "LIQUID_ARMOR"]


def amount_byte(v):
    """The byte that fuzz_battle's Amount() maps to v (or near it)."""
    if v < 200:
        return v
    return min(255, 200 + v // 180)


def speed_byte(v):
    return max(0, min(v, 50) - 1)


def hardware(words):
    flags, armor = 0, 0
    numbers = {"ENERGY": 120, "SHIELD": 50, "DAMAGE": 120, "CPU": 30, "TURRET": 0}
    for w in words:
        if w in FLAGS:
            flags |= 1 << FLAGS.index(w)
        elif w in ARMOR:
            armor = ARMOR.index(w)
        else:
            m = re.fullmatch(r"([A-Z]+)(\d+)", w)
            if m and m.group(1) in numbers:
                numbers[m.group(1)] = int(m.group(2))
    if flags == 0:
        flags = (1 << 17) - 1  # every weapon
    return flags, armor, numbers


def read_bot(path):
    data = open(path, "rb").read()
    m = re.search(rb"BYTECODE (\d+) ([-\d ]*?)END_BYTECODE", data)
    code = [int(w) for w in m.group(2).split()] if m else []
    h = re.search(rb"HARDWARE\s+\d+\s+(.*?)END_HARDWARE", data, re.S)
    return code, hardware(h.group(1).decode("latin-1").split() if h else [])


def read_source(path, cli):
    out = subprocess.run([cli, "compile", path], capture_output=True, text=True, check=True).stdout
    code = [int(w) for w in out.split()]
    text = open(path, encoding="latin-1").read()
    m = re.search(r"^# Hardware: (.*)$", text, re.M)
    return code, hardware(m.group(1).split() if m else [])


def token(w):
    if OPERATOR_BASE <= w < OPERATOR_BASE + 71:
        return bytes([0, w - OPERATOR_BASE])
    if REGISTER_BASE <= w < REGISTER_BASE + 73:
        return bytes([3, w - REGISTER_BASE])
    if -128 <= w < 128:
        return bytes([7]) + struct.pack("<b", w)
    if -32768 <= w < 32768:
        return bytes([13]) + struct.pack("<h", w)
    return bytes([14]) + struct.pack("<i", w)


def entry(robot, rng):
    code, (flags, armor, n) = robot
    if code and code[-1] == OPERATOR_BASE + 59:
        code = code[:-1]  # the fuzzer appends END itself
    out = struct.pack("<I", flags)[:3]
    out += bytes([armor, amount_byte(n["ENERGY"]), amount_byte(n["SHIELD"]), amount_byte(n["DAMAGE"]),
                  speed_byte(n["CPU"]), n["TURRET"] % 3, rng.randrange(4) << 1, 0, 0])
    out += struct.pack("<H", len(code))
    return out + b"".join(token(w) for w in code)


def battle(robots, seed, rng):
    out = bytes([len(robots) - 1]) + struct.pack("<i", seed) + struct.pack("<H", 300) + bytes([0])
    return out + b"".join(entry(r, rng) for r in robots)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("out")
    ap.add_argument("robots", nargs="+")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    rng = random.Random(7)
    robots = {}
    for p in a.robots:
        stem = os.path.splitext(os.path.basename(p))[0]
        robots[stem] = read_bot(p) if p.endswith(".bot") else read_source(p, a.cli)
    names = sorted(robots)
    for name in names:
        open(os.path.join(a.out, "solo_" + name), "wb").write(battle([robots[name]], 1, rng))
    for k in range(12):
        group = rng.sample(names, min(len(names), 2 + k % 5))
        data = battle([robots[g] for g in group], 1000 + k, rng)
        open(os.path.join(a.out, "mix%02d_%s" % (k, "_".join(group))), "wb").write(data)


if __name__ == "__main__":
    sys.exit(main())
