#!/usr/bin/env python3
"""Writes a game package of about SIZE_MIB MiB: mostly assets that no longer compress (textures,
audio), some that do (scripts, tables, levels), and many small files, deflated as the packaging
tools do."""
import os
import random
import sys
import zipfile

path, size_mib = sys.argv[1], int(sys.argv[2])
rng = random.Random(16)
mib = 1024 * 1024
# Bytes from a 16-letter alphabet: about half of it compresses away.
letters = bytes.maketrans(bytes(range(256)), bytes(ord("a") + (i % 16) for i in range(256)))

with zipfile.ZipFile(path + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=6) as package:
    assets = size_mib * 7 // 8 // 16
    for i in range(assets):
        package.writestr(f"data/assets/asset{i:03}.pak", os.urandom(16 * mib))
    for i in range(size_mib // 4 // 8):
        package.writestr(f"data/levels/level{i:03}.dat", os.urandom(8 * mib).translate(letters))
    for i in range(2000):
        package.writestr(f"data/scripts/s{i // 100:02}/script{i:04}.lua", os.urandom(rng.randint(1, 64) * 1024).translate(letters))
    package.writestr("game.exe", os.urandom(24 * mib))
os.replace(path + ".part", path)
