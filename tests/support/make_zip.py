#!/usr/bin/env python3
"""Writes a ZIP archive with Python's zipfile, for the package tests.

usage: make_zip.py OUT [--stored] [--zip64] ENTRY...
ENTRY is NAME=SOURCE_FILE for a file, or NAME ending in '/' for a directory entry.
"""
import sys
import zipfile

out = sys.argv[1]
compression = zipfile.ZIP_DEFLATED
zip64 = False
entries = []
for arg in sys.argv[2:]:
    if arg == "--stored":
        compression = zipfile.ZIP_STORED
    elif arg == "--zip64":
        zip64 = True
    else:
        entries.append(arg)

with zipfile.ZipFile(out, "w", compression=compression) as archive:
    for entry in entries:
        if entry.endswith("/"):
            archive.writestr(zipfile.ZipInfo(entry), b"")
            continue
        name, source = entry.split("=", 1)
        with open(source, "rb") as f:
            data = f.read()
        info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
        info.compress_type = compression
        with archive.open(info, "w", force_zip64=zip64) as member:
            member.write(data)
