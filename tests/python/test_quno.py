"""The module quno against quno-cli: the same operations on the sample images give the same bytes
and tables, the same problems the same messages, and the functions carry quno-cli's names and
defaults."""

import inspect
import re
import threading
import warnings

import numpy as np
import pytest

import quno
from conftest import cli_message, read_bmp, run_cli

# One row per case: the operation, its input, the keyword arguments in Python and the same
# options as written for quno-cli. File arguments name an input of the images fixture. Every
# operation of the table appears at least once.
CASES = [
    ("to-gray", "chelsea", {}, ""),
    ("to-gray", "coins", {}, ""),
    ("binarize", "coins", {}, ""),
    ("binarize", "coins", {"method": "between", "low": 80, "high": 160}, "--method between --low 80 --high 160"),
    ("binarize", "coins", {"method": "above", "low": "128"}, "--method above --low 128"),
    ("binarize", "coins", {"method": "otsu"}, "--method otsu"),
    ("invert", "coins", {}, ""),
    ("histogram", "coins", {}, ""),
    ("histogram", "coins", {"smooth": True}, "--smooth"),
    ("brightness", "camera", {"factor": 1.3}, "--factor 1.3"),
    ("brightness", "camera", {"factor": np.float32(0.7)}, "--factor 0.7"),
    ("stretch", "coins", {}, ""),
    ("equalize", "coins", {}, ""),
    ("histogram-image", "coins", {"smooth": True}, "--smooth"),
    ("differential", "camera", {}, ""),
    ("differential", "camera", {"method": "second", "gain": 2.5}, "--method second --gain 2.5"),
    ("differential", "camera", {"method": "prewitt"}, "--method prewitt"),
    ("thinning", "horse", {}, ""),
    ("moving-average", "camera", {}, ""),
    ("median", "camera", {}, ""),
    ("dilation", "horse", {}, ""),
    ("erosion", "horse", {}, ""),
    ("regions", "coins_binary", {}, ""),
    ("regions", "coins", {}, ""),
    ("clear-frame", "coins_binary", {}, ""),
    ("measure", "coins_binary", {}, ""),
    ("measure", "coins_binary", {"original": "coins"}, "--original coins"),
    ("extract-area", "coins_binary", {"lower": 100, "upper": 3000.5}, "--lower 100 --upper 3000.5"),
    ("extract-circularity", "horse", {"lower": 0.05, "original": "bluescreen_fore"}, "--lower 0.05 --original bluescreen_fore"),
    ("colour-picture", "chelsea", {}, ""),
    ("colour-picture", "chelsea", {"picture": "hue", "reference": (0, 128, 255)}, "--picture hue --reference 0,128,255"),
    ("colour-picture", "chelsea", {"picture": "saturation"}, "--picture saturation"),
    ("colour-transform", "chelsea", {"luminance_gain": 1.2, "hue_shift": -45, "saturation_gain": 0.6}, "--luminance-gain 1.2 --hue-shift -45 --saturation-gain 0.6"),
    ("histogram-2d", "chelsea", {"vertical": "blue"}, "--vertical blue"),
    ("colour-extract", "chelsea", {"red": (100, 255), "green": "0:200"}, "--red 100:255 --green 0:200"),
    ("hard-key", "bluescreen_fore", {"threshold": -50}, "--threshold -50"),
    ("soft-key", "bluescreen_fore", {}, ""),
    ("composite", "bluescreen_fore", {"background": "bluescreen_back"}, "--background bluescreen_back"),
    ("composite", "bluescreen_fore", {"background": "bluescreen_back", "key": "soft-no-border", "min": -20, "max": 80}, "--background bluescreen_back --key soft-no-border --min -20 --max 80"),
    ("scale", "coins", {"mag_x": 1.5, "mag_y": 0.75}, "--mag-x 1.5 --mag-y 0.75"),
    ("scale", "coins", {"method": "nearest", "mag_x": 2}, "--method nearest --mag-x 2"),
    ("scale", "coins", {"method": "forward", "mag_y": 1.7}, "--method forward --mag-y 1.7"),
    ("translate", "coins", {"shift_x": 10.5, "shift_y": -20}, "--shift-x 10.5 --shift-y -20"),
    ("rotate", "coins", {"angle": 33.3}, "--angle 33.3"),
    ("affine", "coins", {"mag_x": 0.8, "shift_x": 30, "angle": -15}, "--mag-x 0.8 --shift-x 30 --angle -15"),
    ("perspective", "coins", {"angle_x": 20, "angle_y": 10, "shift_z": 0.5}, "--angle-x 20 --angle-y 10 --shift-z 0.5"),
    ("hough", "text_binary", {}, ""),
    ("hough", "text_binary", {"point": (120, 80)}, "--point 120,80"),
    ("fourier", "camera", {}, ""),
    ("fourier", "camera", {"picture": "filtered", "band": (8, 60)}, "--picture filtered --band 8:60"),
    ("fourier", "coins", {"picture": "band-spectrum"}, "--picture band-spectrum"),
    ("wavelet", "camera", {}, ""),
    ("wavelet", "camera", {"picture": "reconstruction", "zero": ["right", "below"]}, "--picture reconstruction --zero right,below"),
    ("wavelet", "camera", {"then_zero": ("low",)}, "--then-zero low"),
    ("classify", "coins_binary", {"classes": 3, "feature": "area"}, "--classes 3 --feature area"),
    ("classes", "coins_binary", {"classes": 3}, "--classes 3"),
    ("classes", "coins_binary", {"classes": 4, "feature": "centroid"}, "--classes 4 --feature centroid"),
]  # fmt: skip


def case_id(case):
    operation, image, _, options = case
    return f"{operation}[{image}{' ' + options if options else ''}]"


def python_arguments(images, arguments):
    """The keyword arguments with each file argument's image as an array."""
    def file_array(name, value):
        return images[value][1] if name in ("background", "original") else value

    return {name: file_array(name, value) for name, value in arguments.items()}


def cli_arguments(images, options):
    """quno-cli's options with each file argument's image as its path."""
    words = options.split()
    for at, word in enumerate(words):
        if at > 0 and words[at - 1] in ("--background", "--original"):
            words[at] = images[word][0]
    return words


def table_rows(text):
    lines = text.splitlines()
    return lines[0].split(","), [line.split(",") for line in lines[1:]]


def assert_table_equal(table, csv_text):
    """The record array holds the CSV's values exactly: integers as int64, the rest as the 32-bit
    floats that the CSV writes in their shortest form."""
    header, rows = table_rows(csv_text)
    assert list(table.dtype.names) == header
    assert len(table) == len(rows)
    for column, name in enumerate(header):
        cells = [row[column] for row in rows]
        if all(re.fullmatch(r"-?\d+", cell) for cell in cells):
            assert table.dtype[name] == np.int64, name
            assert table[name].tolist() == [int(cell) for cell in cells], name
        else:
            assert table.dtype[name] == np.float32, name
            assert (table[name] == np.array(cells, dtype=np.float32)).all(), name


@pytest.mark.parametrize("case", CASES, ids=map(case_id, CASES))
def test_operation_equals_quno_cli(case, images, tmp_path):
    operation, image_name, arguments, options = case
    path, image = images[image_name]
    function = getattr(quno, operation.replace("-", "_"))
    with warnings.catch_warnings(record=True) as said:
        warnings.simplefilter("always")
        made = function(image, **python_arguments(images, arguments))

    description = quno.run(operation, image, **python_arguments(images, arguments))
    if description.table is not None:
        cli = run_cli(operation, *cli_arguments(images, options), path)
        assert cli.returncode == 0, cli.stderr
        assert_table_equal(made, cli.stdout)
    else:
        output = tmp_path / "out.bmp"
        cli = run_cli(operation, *cli_arguments(images, options), path, "-o", output)
        assert cli.returncode == 0, cli.stderr
        expected = read_bmp(output)
        assert made.dtype == np.uint8 and made.flags.c_contiguous
        assert made.shape == expected.shape
        assert np.array_equal(made, expected)
        assert np.array_equal(description.image, made)
    # quno-cli's remarks (its first words name the input) are the module's warnings.
    expected_warnings = [line.split("”的", 1)[1] for line in cli.stderr.splitlines()]
    assert [str(w.message) for w in said if w.category is quno.QunoWarning] == expected_warnings
    assert description.warnings == expected_warnings
    if "threshold" in description.chosen:
        assert cli.stdout == f"{path}\t{description.chosen['threshold']}\n"


def test_numbers_the_operations_choose(images):
    coins = images["coins"][1]
    assert quno.otsu_threshold(coins) == 107  # quno-cli binarize --method otsu coins.bmp
    assert np.array_equal(quno.otsu(coins), images["coins_binary"][1])
    binary = images["coins_binary"][1]
    assert quno.run("regions", binary).chosen["regions"] == len(quno.regions(binary))
    stretched = quno.run("stretch", coins).chosen
    assert stretched == {"largest": int(coins.max()), "smallest": int(coins.min())}
    line = quno.run("hough", images["text_binary"][1]).chosen
    assert set(line) == {"theta", "rho"}
    assert set(quno.run("hough", images["text_binary"][1], point=(120, 80)).chosen) == {"slope"}


# Values that quno-cli refuses, and images it cannot work on: the module raises quno.Error with
# quno-cli's message. A file argument's message names the argument where quno-cli names the file.
ERRORS = [
    ("binarize", "chelsea", {}, ""),
    ("colour-transform", "coins", {}, ""),
    ("wavelet", "coins", {}, ""),
    ("measure", "text_binary", {}, ""),
    ("classify", "coins_binary", {"classes": 200}, "--classes 200"),
    ("binarize", "coins", {"low": "abc"}, "--low abc"),
    ("binarize", "coins", {"low": 1.5}, "--low 1.5"),
    ("binarize", "coins", {"low": 2**40}, f"--low {2**40}"),
    ("binarize", "coins", {"method": "median"}, "--method median"),
    ("brightness", "coins", {"factor": float("nan")}, "--factor nan"),
    ("brightness", "coins", {"factor": float("inf")}, "--factor inf"),
    ("colour-extract", "chelsea", {"red": (1, 2, 3)}, "--red 1:2:3"),
    ("colour-picture", "chelsea", {"reference": (1, 2)}, "--reference 1,2"),
    ("hough", "text_binary", {"point": (0, 5)}, "--point 0,5"),
    ("wavelet", "camera", {"zero": ["left"]}, "--zero left"),
    ("composite", "bluescreen_fore", {"background": "chelsea"}, "--background chelsea"),
    ("composite", "bluescreen_fore", {"background": "horse"}, "--background horse"),
    ("measure", "coins_binary", {"original": "camera"}, "--original camera"),
]  # fmt: skip


@pytest.mark.parametrize("case", ERRORS, ids=map(case_id, ERRORS))
def test_problem_has_quno_clis_message(case, images, tmp_path):
    operation, image_name, arguments, options = case
    path, image = images[image_name]
    cli = run_cli(operation, *cli_arguments(images, options), path, "-o", tmp_path / "out.bmp")
    assert cli.returncode in (1, 2) and not (tmp_path / "out.bmp").exists()
    # A value quno-cli refuses is a usage error, said before any input is read.
    expected = cli_message(cli, str(path) if cli.returncode == 1 else None)
    for name in ("background", "original"):
        if name in arguments:
            expected = expected.replace(f"“{images[arguments[name]][0]}”", f"“{name}”")
    with pytest.raises(quno.Error) as raised:
        getattr(quno, operation.replace("-", "_"))(image, **python_arguments(images, arguments))
    assert str(raised.value) == expected
    assert isinstance(raised.value, ValueError)


@pytest.mark.parametrize(
    "array, said",
    [
        (np.zeros((4, 4), np.float64), "uint8 数组，这是 float64"),
        (np.zeros((4, 4), np.int16), "uint8 数组，这是 int16"),
        (np.zeros((4, 4), bool), "uint8 数组，这是 bool"),
        (np.zeros((4, 4), np.int8), "uint8 数组，这是 int8"),
        (np.zeros((4, 4, 4), np.uint8), "这是 (4, 4, 4)"),
        (np.zeros((4, 4, 1), np.uint8), "这是 (4, 4, 1)"),
        (np.zeros(16, np.uint8), "这是 (16,)"),
        (np.zeros((0, 5), np.uint8), "这是 (0, 5)"),
        ([[0, 1], [2, 3]], "numpy 数组，这是 list"),
    ],
    ids=["float64", "int16", "bool", "int8", "four-channels", "one-channel", "1-d", "empty", "list"],
)
def test_images_must_be_uint8_planes(array, said):
    with pytest.raises(quno.Error, match=re.escape(said)):
        quno.invert(array)
    with pytest.raises(quno.Error, match="^background .*" + re.escape(said)):
        quno.composite(np.zeros((4, 4, 3), np.uint8), array)


def test_memory_layout_does_not_change_the_result(images):
    gray = images["coins"][1]
    colour = images["chelsea"][1]
    # Views with other strides than a C-contiguous array: a column-major copy, every second
    # column, rows upside down; planar colour seen as H × W × 3.
    for view, contiguous in [
        (np.asfortranarray(gray), gray),
        (gray[:, ::2], np.ascontiguousarray(gray[:, ::2])),
        (gray[::-1], np.ascontiguousarray(gray[::-1])),
    ]:
        assert np.array_equal(quno.median(view), quno.median(contiguous))
    planar = np.ascontiguousarray(np.moveaxis(colour, -1, 0))
    assert np.array_equal(quno.colour_transform(np.moveaxis(planar, 0, -1), hue_shift=90),
                          quno.colour_transform(colour, hue_shift=90))
    assert np.array_equal(quno.to_gray(colour[::-1, ::-1]), quno.to_gray(colour)[::-1, ::-1])


def test_small_images(images):
    # 1 × 1, one row, one column: the operations run on them as quno-cli does on such files.
    for shape in [(1, 1), (1, 7), (7, 1)]:
        plane = np.full(shape, 200, np.uint8)
        assert np.array_equal(quno.invert(plane), np.full(shape, 55, np.uint8))
        assert quno.median(plane).shape == shape
        assert quno.rotate(plane, angle=90).shape == shape
        assert len(quno.regions(plane)) == 0


def test_concurrent_calls_give_the_same_bytes(images):
    # The computation runs without the GIL: calls from several threads at once must not share
    # state.
    camera = images["camera"][1]
    expected = quno.perspective(camera, angle_x=30)
    results = [None] * 4

    def work(at):
        results[at] = quno.perspective(camera, angle_x=30)

    threads = [threading.Thread(target=work, args=(at,)) for at in range(len(results))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert all(np.array_equal(result, expected) for result in results)


def help_options(operation):
    """An operation's help from quno-cli, and its options by name: placeholder and help text."""
    text = run_cli(operation, "--help").stdout
    options = {}
    if "\n选项：\n" in text:
        section = text.split("\n选项：\n", 1)[1].split("\n\n")[0]
        for line in section.splitlines():
            match = re.match(r"\s+--(\S+)(?: (\S+))?\s{2,}(.*)", line)
            options[match[1]] = (match[2], match[3])
    return text, options


def cli_operations():
    text = run_cli("--help").stdout
    section = text.split("操作（按程序的菜单）：\n", 1)[1].split("\n\n")[0]
    return [line.split()[0] for line in section.splitlines() if line.startswith("    ")]


def test_every_operation_of_quno_cli_with_its_options_and_defaults():
    operations = cli_operations()
    assert list(quno.operations) == [name.replace("-", "_") for name in operations]
    for operation in operations:
        function = getattr(quno, operation.replace("-", "_"))
        help_text, options = help_options(operation)
        summary = help_text.splitlines()[2]
        assert function.__doc__.startswith(summary), operation
        parameters = dict(inspect.signature(function).parameters)
        assert list(parameters)[0] == "image"
        del parameters["image"]
        assert list(parameters) == [name.replace("-", "_") for name in options], operation
        for name, (placeholder, help_line) in options.items():
            parameter = parameters[name.replace("-", "_")]
            default = re.search(r"默认 ([^，）]+)", help_line)
            if "（必需）" in help_line:
                assert parameter.default is inspect.Parameter.empty, name
                continue
            assert parameter.kind is inspect.Parameter.KEYWORD_ONLY, name
            if default is None:  # a flag, a point or a file not given
                assert parameter.default in (None, False), name
                assert (parameter.default is False) == (placeholder is None), name
            elif placeholder == "N":
                assert type(parameter.default) is int and parameter.default == int(default[1])
            elif placeholder == "X":
                assert type(parameter.default) is float
                assert np.float32(parameter.default) == np.float32(default[1]), name
            elif isinstance(parameter.default, tuple):
                separator = ":" if placeholder == "最小:最大" else ","
                written = separator.join(map(str, parameter.default)) or "none"
                assert written == default[1], name
            else:
                assert parameter.default == default[1], name
            assert help_line.split("（")[0] in function.__doc__, name


def test_unknown_arguments_and_operations():
    plane = np.zeros((4, 4), np.uint8)
    with pytest.raises(TypeError, match="binarize.*threshold"):
        quno.binarize(plane, threshold=3)
    with pytest.raises(TypeError, match="composite.*background"):
        quno.composite(np.zeros((4, 4, 3), np.uint8))
    with pytest.raises(quno.Error, match="没有操作“blur”"):
        quno.run("blur", plane)
    assert quno.run("to_gray", plane).image.tolist() == plane.tolist()
