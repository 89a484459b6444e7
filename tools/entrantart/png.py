"""A minimal RGBA PNG writer (no filtering), so the entrant art scripts need
nothing beyond Python's standard library."""
import struct
import zlib


def write_png(path, width, height, pixels):
    """pixels: a list of rows, each a list of 0xAARRGGBB integers."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for argb in row:
            raw += bytes(((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, (argb >> 24) & 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))
