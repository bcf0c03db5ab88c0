#!/usr/bin/python3
"""Writes SECONDS of a sine at HZ as Ogg Opus (48 kHz stereo) through libsndfile,
which the player decodes it with; no command-line Opus encoder is installed."""
import ctypes
import math
import sys


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


SF_WRITE, SF_FORMAT_OGG, SF_FORMAT_OPUS = 0x20, 0x200000, 0x0064


def main(path, seconds, hz):
    sf = ctypes.CDLL("libsndfile.so.1")
    sf.sf_open.restype = ctypes.c_void_p
    sf.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    sf.sf_writef_short.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_short), ctypes.c_int64]
    sf.sf_close.argtypes = [ctypes.c_void_p]
    info = SfInfo(0, 48000, 2, SF_FORMAT_OGG | SF_FORMAT_OPUS, 0, 0)
    handle = sf.sf_open(path.encode(), SF_WRITE, ctypes.byref(info))
    if not handle:
        sys.exit(f"libsndfile cannot write {path} as Ogg Opus")
    frames = int(48000 * seconds)
    samples = (ctypes.c_short * (2 * frames))()
    for i in range(frames):
        samples[2 * i] = samples[2 * i + 1] = int(12000 * math.sin(2 * math.pi * hz * i / 48000))
    if sf.sf_writef_short(handle, samples, frames) != frames:
        sys.exit(f"libsndfile did not write all of {path}")
    sf.sf_close(handle)


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]), float(sys.argv[3]))
