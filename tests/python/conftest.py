"""What the module's tests share: the freshly built quno-cli, the sample images as arrays read by
a reader of the tests' own (not by the module under test), and binary images made by quno-cli."""

import os
import struct
import subprocess
from pathlib import Path

import numpy as np
import pytest

CLI = Path(os.environ.get("QUNO_CLI", "build/cli/quno-cli"))
SAMPLES = Path(os.environ.get("QUNO_SAMPLES", "samples"))


def read_bmp(path):
    """An uncompressed 8-bit gray or 24-bit bitmap as an array (H × W or H × W × 3, RGB)."""
    data = Path(path).read_bytes()
    assert data[:2] == b"BM", path
    offset = struct.unpack_from("<I", data, 10)[0]
    header_size, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    assert compression == 0 and bits in (8, 24), (path, bits, compression)
    stride = (width * bits + 31) // 32 * 4
    rows = np.frombuffer(data, np.uint8, stride * abs(height), offset).reshape(abs(height), stride)
    if height > 0:
        rows = rows[::-1]
    if bits == 24:
        return np.ascontiguousarray(rows[:, : width * 3].reshape(-1, width, 3)[:, :, ::-1])
    palette_count = (offset - 14 - header_size) // 4
    palette = np.frombuffer(data, np.uint8, palette_count * 4, 14 + header_size).reshape(-1, 4)
    # Gray images only: the gray level of a gray entry is any of its components.
    assert (palette[:, 0] == palette[:, 1]).all() and (palette[:, 1] == palette[:, 2]).all()
    return np.ascontiguousarray(palette[rows[:, :width], 2])


def run_cli(*arguments):
    """quno-cli with the arguments; the completed process, texts decoded."""
    return subprocess.run(
        [str(CLI), *map(str, arguments)], capture_output=True, text=True, check=False
    )


def cli_message(process, name):
    """The first line quno-cli wrote to standard error, without "quno-cli: " and the name of the
    input it is about."""
    line = process.stderr.splitlines()[0]
    prefix = "quno-cli: " + (f"{name}: " if name else "")
    assert line.startswith(prefix), process.stderr
    return line[len(prefix) :]


@pytest.fixture(scope="session")
def images(tmp_path_factory):
    """The images of the tests by name: the samples, and binary images made from them by
    quno-cli; each with its file, read-only so that an operation that wrote its input would fail."""
    folder = tmp_path_factory.mktemp("inputs")
    files = {path.stem: path for path in SAMPLES.glob("*.bmp")}
    for name, source, arguments in [
        ("coins_binary", "coins", ["--method", "otsu"]),
        ("text_binary", "text", ["--method", "above", "--low", "128"]),
    ]:
        files[name] = folder / f"{name}.bmp"
        made = run_cli("binarize", *arguments, files[source], "-o", files[name])
        assert made.returncode == 0, made.stderr
    arrays = {}
    for name, path in files.items():
        array = read_bmp(path)
        array.flags.writeable = False
        arrays[name] = array
    return {name: (files[name], arrays[name]) for name in files}
