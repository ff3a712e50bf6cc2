#!/usr/bin/env python3
"""A small exercise with the module quno, as a teacher prepares it: Otsu's method on a gray
image, the regions measured, and their feature table. It prints what the program shows for the
same steps (二值化 → 大津法, then 特征提取 → 测量 and 数据表示): the threshold Otsu's method
chose and the number of regions as the status bar says them, and the feature table as the
数据表示 message box shows it.

    PYTHONPATH=build/python python3 docs/python_exercise.py samples/coins.bmp
"""

import struct
import sys
from pathlib import Path

import numpy as np

import quno


def read_gray_bmp(path):
    """An 8-bit gray bitmap (such as the samples) as an H × W uint8 array of its gray levels.
    Any reader that gives the gray levels as uint8 does as well (Pillow's, imageio's)."""
    data = Path(path).read_bytes()
    offset = struct.unpack_from("<I", data, 10)[0]
    header, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if data[:2] != b"BM" or bits != 8 or compression != 0:
        sys.exit(f"{path}: not an uncompressed 8-bit bitmap")
    stride = (width + 3) // 4 * 4
    rows = np.frombuffer(data, np.uint8, stride * abs(height), offset).reshape(abs(height), stride)
    palette = np.frombuffer(data, np.uint8, (offset - 14 - header), 14 + header).reshape(-1, 4)
    image = palette[rows[:, :width], 2]  # the palette's red: a gray palette's gray level
    return np.ascontiguousarray(image[::-1] if height > 0 else image)


def feature_table(table):
    """The feature table as the 数据表示 message box shows it."""
    lines = ["序号    面积    周长       圆形度      重心 "]
    for row in table:
        lines.append(
            "%3d  %8d  %8.4f  %8.4f  (%d, %d)"
            % (row.number, row.area, row.perimeter, row.circularity, row.centroid_x, row.centroid_y)
        )
    return "\n".join(lines)


def main():
    default = Path(__file__).resolve().parent.parent / "samples" / "coins.bmp"
    image = read_gray_bmp(sys.argv[1] if len(sys.argv) > 1 else default)

    binary = quno.otsu(image)  # 二值化 → 大津法
    measured = quno.run("measure", binary)  # 特征提取 → 测量: the picture and the region count
    table = quno.regions(binary)  # 数据表示: one row per region

    # In the words of the status bar after each step.
    print(f"大津法阈值：{quno.otsu_threshold(image)}")
    print(f"区域数：{measured.chosen['regions']}")
    print(feature_table(table))
    # The areas, perimeters and circularities are the program's 32-bit floats: the columns
    # compute on as numpy arrays, for example the regions of at least 1000 pixels.
    print(f"面积 ≥ 1000 的区域：{np.count_nonzero(table.area >= 1000)}")


if __name__ == "__main__":
    main()
