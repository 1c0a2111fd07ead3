"""Writes an Apple .icns from PNG renderings (the format is a list of typed
PNG chunks, so no macOS tool is needed)."""
import struct
import sys
from pathlib import Path

# icns chunk types that hold PNG data, by pixel size.
TYPES = [("icp4", 16), ("icp5", 32), ("icp6", 64), ("ic07", 128), ("ic08", 256),
         ("ic09", 512), ("ic10", 1024)]


def main(out: str, folder: str) -> None:
    chunks = b""
    for kind, size in TYPES:
        data = Path(folder, f"icns-{size}.png").read_bytes()
        chunks += kind.encode() + struct.pack(">I", len(data) + 8) + data
    Path(out).write_bytes(b"icns" + struct.pack(">I", len(chunks) + 8) + chunks)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
