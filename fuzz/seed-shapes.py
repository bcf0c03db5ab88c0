#!/usr/bin/env python3
"""Reshapes an encoder's output into the shapes real files come in, for the
media fuzz target's seeds (fuzz/make-corpus.sh):

  seed-shapes.py count <in.mp3> <out.mp3> <frames>   set the Xing/Info frame count
  seed-shapes.py vbri <in.mp3> <out.mp3> <frames>    the Xing frame rewritten as a VBRI frame
  seed-shapes.py id3v2 <2|3|4> <style> <in> <out>    an ID3v2 tag in front; style is
                                                     plain, unsync, extended or footer
  seed-shapes.py trailing <ape|id3v1|lyrics3|all> <in> <out>   tags at the end
  seed-shapes.py flac-frames <in.flac> <out>          its frames alone: no marker, no metadata
  seed-shapes.py flac-no-streaminfo <in.flac> <out>   STREAMINFO removed, other blocks kept
  seed-shapes.py flac-block-size <in.flac> <out> <n>  STREAMINFO's block sizes rewritten to n
  seed-shapes.py prefix <capture|junk|tail> <in> <out>   the Ogg capture pattern repeated,
                                                     random bytes, or the file's own last
                                                     bytes (a capture begun inside a page)
  seed-shapes.py hole <in> <out> <bytes>             zeros over the middle
  seed-shapes.py layer1 <out> <rate> <mode> <frames>  Layer I frames of random allocations,
                                                     scale factors and samples (no encoder
                                                     at hand writes Layer I); mode 0 stereo,
                                                     2 dual channel, 3 mono
  seed-shapes.py interleave <out> <in.mp3>...        frames taken in turn from Layer III
                                                     streams without Info frame: a format
                                                     change with every frame

Every number in a header is written as it is given, lies included: the
fuzz target must meet files whose headers claim what they do not hold.
"""

import struct
import sys

# Offset of the Xing/Info tag after the 4-byte header: the side information's
# size, by [MPEG-1][mono].
SIDE_INFO = {(True, False): 32, (True, True): 17, (False, False): 17, (False, True): 9}


def read(path):
    with open(path, "rb") as f:
        return bytearray(f.read())


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def info_tag_at(mp3):
    mpeg1 = (mp3[1] >> 3) & 3 == 3
    mono = mp3[3] >> 6 == 3
    at = 4 + SIDE_INFO[(mpeg1, mono)]
    if mp3[at:at + 4] not in (b"Xing", b"Info"):
        sys.exit("no Xing/Info tag in the first frame")
    return at


def set_count(src, dst, frames):
    mp3 = read(src)
    at = info_tag_at(mp3)
    flags = struct.unpack(">I", mp3[at + 4:at + 8])[0]
    struct.pack_into(">II", mp3, at + 4, flags | 1, frames & 0xFFFFFFFF)
    write(dst, mp3)


def vbri(src, dst, frames):
    mp3 = read(src)
    at = info_tag_at(mp3)
    size = len(mp3)
    # The Xing and LAME tags are blanked; VBRI sits 32 bytes after the header whatever the mode.
    mp3[4:at + 120] = bytes(at + 116)
    entries = 10
    toc = struct.pack(">" + "H" * entries, *([size // entries] * entries))
    body = b"VBRI" + struct.pack(">HHHIIHHHH", 1, 576, 75, size, frames & 0xFFFFFFFF, entries, 1, 2,
                                 max(1, frames // entries) & 0xFFFF) + toc
    mp3[36:36 + len(body)] = body
    write(dst, mp3)


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def unsynchronise(data):
    out = bytearray()
    for i, b in enumerate(data):
        out.append(b)
        if b == 0xFF and (i + 1 == len(data) or data[i + 1] >= 0xE0 or data[i + 1] == 0):
            out.append(0)
    return bytes(out)


def id3v2_frames(version):
    texts = [("TIT2", "TT2", "Seed"), ("TPE1", "TP1", "Fuzz"), ("TALB", "TAL", "Shapes"), ("TLEN", "TLE", "99999999")]
    out = b""
    for v34, v22, text in texts:
        payload = b"\x00" + text.encode() + b"\xff\xfb"  # a false sync inside the text
        if version == 2:
            out += v22.encode() + len(payload).to_bytes(3, "big") + payload
        elif version == 3:
            out += v34.encode() + struct.pack(">IH", len(payload), 0) + payload
        else:
            out += v34.encode() + syncsafe(len(payload)) + b"\x00\x00" + payload
    return out + b"\x00" * 32  # padding


def id3v2(version, style, src, dst):
    body = id3v2_frames(version)
    flags = 0
    if style == "extended" and version > 2:
        flags |= 0x40
        body = (struct.pack(">IH", 6, 0) + b"\x00\x00\x00\x00" if version == 3 else syncsafe(6) + b"\x01\x00") + body
    if style == "unsync":
        flags |= 0x80
        body = unsynchronise(body)
    footer = style == "footer" and version == 4
    if footer:
        flags |= 0x10
    header = b"ID3" + bytes([version, 0, flags]) + syncsafe(len(body))
    tag = header + body + (b"3DI" + header[3:] if footer else b"")
    write(dst, tag + read(src))


def ape_tag():
    items = b""
    for key, value in (("Title", "Seed"), ("Artist", "Fuzz")):
        items += struct.pack("<II", len(value), 0) + key.encode() + b"\x00" + value.encode()
    size = len(items) + 32
    header = b"APETAGEX" + struct.pack("<IIII", 2000, size, 2, 0xA0000000) + b"\x00" * 8
    footer = b"APETAGEX" + struct.pack("<IIII", 2000, size, 2, 0x80000000) + b"\x00" * 8
    return header + items + footer


def id3v1_tag():
    return b"TAG" + b"Seed".ljust(30, b"\x00") + b"Fuzz".ljust(30, b"\x00") + b"Shapes".ljust(30, b"\x00") + \
        b"2026" + b"comment".ljust(28, b"\x00") + b"\x00\x01" + b"\x0c"


def lyrics3_tag():
    fields = b"IND00003" + b"110" + b"LYR00011" + b"[00:00]seed"
    return b"LYRICSBEGIN" + fields + str(len(b"LYRICSBEGIN" + fields)).zfill(6).encode() + b"LYRICS200"


def trailing(kind, src, dst):
    tags = {"ape": ape_tag(), "id3v1": id3v1_tag(), "lyrics3": lyrics3_tag() + id3v1_tag(),
            "all": ape_tag() + lyrics3_tag() + id3v1_tag()}[kind]
    write(dst, read(src) + tags)


def flac_blocks(flac):
    """The metadata blocks of a FLAC after its marker, as (offset, size), and where its audio starts."""
    blocks, at = [], 4
    while True:
        size = 4 + int.from_bytes(flac[at + 1:at + 4], "big")
        blocks.append((at, size))
        last = flac[at] & 0x80
        at += size
        if last:
            return blocks, at


def flac_frames(src, dst):
    flac = read(src)
    write(dst, flac[flac_blocks(flac)[1]:])


def flac_no_streaminfo(src, dst):
    flac = read(src)
    (at, size), *others = flac_blocks(flac)[0]
    if not others:
        sys.exit("STREAMINFO is the only metadata block")
    write(dst, flac[:at] + flac[at + size:])


def flac_block_size(src, dst, size):
    flac = read(src)
    struct.pack_into(">HH", flac, 8, size, size)
    write(dst, flac)


def prefix(kind, src, dst):
    data = read(src)
    head = {"capture": b"OggS" * 3, "junk": bytes((i * 73 + 41) % 256 for i in range(1000)),
            "tail": data[-1000:]}[kind]
    write(dst, head + data)


def hole(src, dst, size):
    data = read(src)
    at = (len(data) - size) // 2
    data[at:at + size] = bytes(size)
    write(dst, data)


LAYER1_RATES = {44100: (3, 0), 48000: (3, 1), 32000: (3, 2), 22050: (2, 0), 24000: (2, 1), 16000: (2, 2)}
LAYER1_KBPS = {3: 384, 2: 192}  # bitrate index 12


class Bits:
    def __init__(self):
        self.value, self.count = 0, 0

    def put(self, value, bits):
        self.value, self.count = self.value << bits | value, self.count + bits

    def to_bytes(self, size):
        return (self.value << (size * 8 - self.count)).to_bytes(size, "big")


def layer1(dst, rate, mode, frames):
    version, rate_index = LAYER1_RATES[rate]
    size = 12 * LAYER1_KBPS[version] * 1000 // rate * 4
    channels = 1 if mode == 3 else 2
    state = 1
    out = b""
    for _ in range(frames):
        bits = Bits()
        for value, width in ((0x7FF, 11), (version, 2), (3, 2), (1, 1), (12, 4), (rate_index, 2), (0, 2),
                             (mode, 2), (0, 6)):
            bits.put(value, width)
        used, allocation = bits.count + 4 * 32 * channels, []
        for _ in range(32 * channels):
            state = (state * 1103515245 + 12345) % 2**31
            wanted = state % 15  # 15 is forbidden
            cost = 6 + 12 * (wanted + 1)
            allocation.append(wanted if wanted and used + cost <= size * 8 else 0)
            used += cost if allocation[-1] else 0
        for a in allocation:
            bits.put(a, 4)
        for a in allocation:
            if a:
                bits.put(12 + a, 6)
        for s in range(12):
            for i, a in enumerate(allocation):
                if a:  # any code but all ones, which is forbidden
                    bits.put((s * 37 + i * 11) % ((1 << (a + 1)) - 1), a + 1)
        out += bits.to_bytes(size)
    write(dst, out)


def layer3_frames(mp3):
    kbps = {True: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
            False: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]}
    rates = {3: (44100, 48000, 32000), 2: (22050, 24000, 16000), 0: (11025, 12000, 8000)}
    frames, at = [], 0
    while at + 4 <= len(mp3) and mp3[at] == 0xFF and mp3[at + 1] & 0xE6 == 0xE2 and mp3[at + 2] >> 4 not in (0, 15):
        version = (mp3[at + 1] >> 3) & 3
        mpeg1 = version == 3
        size = (144 if mpeg1 else 72) * kbps[mpeg1][mp3[at + 2] >> 4] * 1000 // rates[version][(mp3[at + 2] >> 2) & 3]
        size += (mp3[at + 2] >> 1) & 1
        frames.append(mp3[at:at + size])
        at += size
    return frames


def interleave(dst, sources):
    streams = [layer3_frames(read(src)) for src in sources]
    write(dst, b"".join(frame for frames in zip(*streams) for frame in frames))


def main(argv):
    command, args = argv[1], argv[2:]
    if command == "count":
        set_count(args[0], args[1], int(args[2], 0))
    elif command == "vbri":
        vbri(args[0], args[1], int(args[2], 0))
    elif command == "id3v2":
        id3v2(int(args[0]), args[1], args[2], args[3])
    elif command == "trailing":
        trailing(args[0], args[1], args[2])
    elif command == "flac-frames":
        flac_frames(args[0], args[1])
    elif command == "flac-no-streaminfo":
        flac_no_streaminfo(args[0], args[1])
    elif command == "flac-block-size":
        flac_block_size(args[0], args[1], int(args[2], 0))
    elif command == "prefix":
        prefix(args[0], args[1], args[2])
    elif command == "hole":
        hole(args[0], args[1], int(args[2], 0))
    elif command == "layer1":
        layer1(args[0], int(args[1]), int(args[2]), int(args[3]))
    elif command == "interleave":
        interleave(args[0], args[1:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
