"""QUNO's image operations on numpy arrays, with the bytes the program shows.

Every operation of quno-cli is a function of this module under the same name, with "_" for "-"
(``quno.binarize``, ``quno.to_gray``, ``quno.histogram_2d``), and its options as keyword
arguments with quno-cli's defaults (``mag_x`` for ``--mag-x``). The functions are made from the
operations' table that quno-cli reads, so each has a signature, and its help text as docstring.

Images are uint8 arrays: H × W for gray, H × W × 3 (red, green, blue) for colour. An operation
that makes an image returns a new array; one that makes a table returns a numpy record array
with the columns of quno-cli's CSV (integers as int64, the other numbers as the 32-bit floats the
program computed). Another image an operation reads (the compositing background, an original)
is an array argument too. A problem is raised as ``quno.Error`` (a ValueError) with quno-cli's
message; a remark on a result made all the same is a ``quno.QunoWarning``.

The numbers an operation chooses itself (Otsu's threshold, the number of regions, the Hough
line) are in the result of ``quno.run``; ``quno.otsu_threshold`` and ``quno.otsu`` are there for
the most common one.

    import quno
    binary = quno.otsu(image)              # 二值化 → 大津法
    table = quno.regions(binary)           # 特征提取 → 测量: one row per region
"""

import csv
import inspect
import io
import operator
import warnings

import numpy as np

from quno._quno import Error
from quno._quno import operations as _table
from quno._quno import run as _run

Error.__doc__ = "An operation could not run on the image: quno-cli's message, as it words it."
Error.__module__ = __name__


class QunoWarning(UserWarning):
    """Said of an input, the result made all the same (a Fourier picture of a size that is not a
    power of two)."""


class Result:
    """What one operation made of one image.

    image: the result image (array), or None for a table
    table: the result table (record array), or None for an image
    chosen: the numbers the operation chose itself, by name ("threshold", "regions", "theta",
        "rho", "slope", "largest", "smallest")
    warnings: what was said of the input, the result made all the same
    """

    __slots__ = ("operation", "image", "table", "chosen", "warnings")

    def __init__(self, operation, image, table, chosen, warnings):
        self.operation = operation
        self.image = image
        self.table = table
        self.chosen = chosen
        self.warnings = warnings

    def __repr__(self):
        made = (
            f"image={self.image.shape}"
            if self.image is not None
            else f"table={len(self.table)} rows"
        )
        return f"<quno.Result {self.operation}: {made}, chosen={self.chosen}>"


# ---- Values: from Python to the texts quno-cli reads, and the table's defaults back ------------


def _integer_text(value):
    try:
        return str(operator.index(value))
    except TypeError:
        # Not an integer: the table says so in quno-cli's words.
        return str(value)


def _real_text(value):
    if isinstance(value, (int, np.integer)) and not isinstance(value, bool):
        return str(int(value))
    if isinstance(value, (float, np.floating)):
        # The shortest text of the double: the number as written in the call, taken as a 32-bit
        # float with one rounding, as quno-cli takes it (a float32 is written exactly).
        return repr(float(value))
    return str(value)


_SEPARATORS = {"range": ":", "point": ",", "colour": ","}


def _value_text(parameter, value):
    """The text of a parameter's value as quno-cli's option takes it; a text is taken as it is."""
    kind = parameter["type"]
    if isinstance(value, str):
        return value
    if kind == "integer":
        return _integer_text(value)
    if kind == "real":
        return _real_text(value)
    if kind in _SEPARATORS:
        try:
            parts = list(value)
        except TypeError:
            return str(value)
        return _SEPARATORS[kind].join(_integer_text(part) for part in parts)
    if kind == "bands":
        return ",".join(str(band) for band in value) or "none"
    return str(value)


def _default(parameter):
    """The table's default as a Python value; inspect.Parameter.empty for a required file."""
    kind, text = parameter["type"], parameter["default"]
    if kind == "file":
        return inspect.Parameter.empty if parameter["required"] else None
    if kind == "flag":
        return False
    if not text:
        return None
    if kind == "integer":
        return int(text)
    if kind == "real":
        return float(text)
    if kind in _SEPARATORS:
        return tuple(int(part) for part in text.split(_SEPARATORS[kind]))
    if kind == "bands":
        return () if text == "none" else tuple(text.split(","))
    return text


def _python_name(name):
    return name.replace("-", "_")


# ---- Tables -----------------------------------------------------------------------------------


def _is_integer(text):
    return text.lstrip("-").isdigit()


def _column(texts):
    """A CSV column as an array: int64 when every cell is an integer, else float32, the type the
    program computes its table values in; float64 should a value not be a 32-bit float."""
    if all(_is_integer(text) for text in texts):
        return np.array([int(text) for text in texts], dtype=np.int64)
    values = np.array([float(text) for text in texts], dtype=np.float64)
    singles = values.astype(np.float32)
    # A 32-bit float is written in the shortest text that reads back as it: numpy writes it so.
    if all(float(str(single)) == value for single, value in zip(singles, values)):
        return singles
    return values


def _record_array(text):
    rows = list(csv.reader(io.StringIO(text)))
    header, cells = rows[0], rows[1:]
    columns = [_column([row[i] for row in cells]) for i in range(len(header))]
    return np.rec.fromarrays(columns, names=header)


def _number(value):
    return int(value) if float(value).is_integer() else float(value)


# ---- Running an operation ---------------------------------------------------------------------

_OPERATIONS = {description["name"]: description for description in _table()}


def _find(operation):
    description = _OPERATIONS.get(operation) or _OPERATIONS.get(operation.replace("_", "-"))
    if description is None:
        raise Error(f"没有操作“{operation}”。")
    return description


def _invoke(description, image, arguments):
    values, files = {}, {}
    for parameter in description["parameters"]:
        value = arguments.get(_python_name(parameter["name"]))
        if value is None:
            continue
        if parameter["type"] == "flag":
            if value:
                values[parameter["name"]] = ""
        elif parameter["type"] == "file":
            # Messages name the image by its argument, where quno-cli names the file.
            values[parameter["name"]] = _python_name(parameter["name"])
            files[parameter["name"]] = value
        else:
            values[parameter["name"]] = _value_text(parameter, value)
    made = _run(description["name"], image, values, files)
    return Result(
        description["name"],
        made.get("image"),
        _record_array(made["table"]) if "table" in made else None,
        {name: _number(value) for name, value in made["chosen"]},
        list(made["warnings"]),
    )


def run(operation, image, **parameters):
    """Runs an operation of the table by name ("binarize", "to-gray" or "to_gray") with its
    parameters as keyword arguments, and returns the whole ``Result``: the image or the table, the
    numbers the operation chose, its warnings.

        quno.run("binarize", image, method="otsu").chosen["threshold"]
    """
    description = _find(operation)
    signature = _signature(description)
    try:
        bound = signature.bind(image, **parameters)
    except TypeError as error:
        raise TypeError(f"{_python_name(description['name'])}(): {error}") from None
    return _invoke(description, image, bound.arguments)


def _signature(description):
    parameters = [inspect.Parameter("image", inspect.Parameter.POSITIONAL_OR_KEYWORD)]
    required = [p for p in description["parameters"] if p["required"]]
    optional = [p for p in description["parameters"] if not p["required"]]
    for parameter in required:
        parameters.append(
            inspect.Parameter(
                _python_name(parameter["name"]), inspect.Parameter.POSITIONAL_OR_KEYWORD
            )
        )
    for parameter in optional:
        parameters.append(
            inspect.Parameter(
                _python_name(parameter["name"]),
                inspect.Parameter.KEYWORD_ONLY,
                default=_default(parameter),
            )
        )
    return inspect.Signature(parameters)


_KINDS = {
    "gray": "8 位灰度图像，(高, 宽) 的 uint8 数组",
    "colour": "24 位彩色图像，(高, 宽, 3) 的 uint8 数组（R, G, B）",
    None: "8 位灰度图像或 24 位彩色图像（按灰度读）",
}
_RESULTS = {
    "image": "图像：新的 uint8 数组，与 image 同样大小",
    "table": "表格：numpy 记录数组，列与 quno-cli 的 CSV 相同",
}


def _range_text(parameter):
    if parameter["range"] is None:
        return ""
    lowest, highest = parameter["range"]
    if highest == float("inf") or highest >= 2**31 - 1:
        return f"范围 ≥ {lowest:g}"
    return f"范围 {lowest:g}..{highest:g}"


def _docstring(description):
    lines = [f"{description['summary']}（菜单“{description['menu']}”）", ""]
    if description["details"]:
        lines += [description["details"], ""]
    lines.append(f"image: {_KINDS[description['input']]}")
    for parameter in description["parameters"]:
        notes = ["必需"] if parameter["required"] else []
        if parameter["type"] == "file":
            notes.append("uint8 数组")
        if parameter["range"] is not None:
            notes.append(_range_text(parameter))
        notes = f"（{'，'.join(notes)}）" if notes else ""
        lines.append(f"{_python_name(parameter['name'])}: {parameter['help']}{notes}")
    lines += ["", f"返回{_RESULTS[description['result']]}。"]
    options = "、".join("--" + p["name"] for p in description["parameters"])
    lines.append(f"quno-cli {description['name']}" + (f" 的选项 {options}" if options else ""))
    return "\n".join(lines)


def _operation_function(description):
    name = _python_name(description["name"])
    signature = _signature(description)

    def operation(*args, **kwargs):
        try:
            bound = signature.bind(*args, **kwargs)
        except TypeError as error:
            raise TypeError(f"{name}(): {error}") from None
        result = _invoke(description, bound.arguments["image"], bound.arguments)
        for warning in result.warnings:
            warnings.warn(warning, QunoWarning, stacklevel=2)
        return result.image if result.image is not None else result.table

    operation.__name__ = operation.__qualname__ = name
    operation.__module__ = __name__
    operation.__signature__ = signature
    operation.__doc__ = _docstring(description)
    return operation


for _description in _OPERATIONS.values():
    globals()[_python_name(_description["name"])] = _operation_function(_description)
del _description


def otsu(image):
    """二值化 → 大津法：样本 ≥ 大津法选的阀值为 255，其余为 0；与 binarize(image, method="otsu")
    相同。阀值见 otsu_threshold。"""
    return binarize(image, method="otsu")  # noqa: F821 (made from the table above)


def otsu_threshold(image):
    """大津法为灰度图像 image 选的阀值（整数），即程序的状态栏和 quno-cli binarize --method otsu
    写出的阀值。"""
    return run("binarize", image, method="otsu").chosen["threshold"]


operations = tuple(_python_name(name) for name in _OPERATIONS)
"""The names of the operations' functions, in the order of the program's menus."""

__all__ = ["Error", "QunoWarning", "Result", "run", "otsu", "otsu_threshold", *operations]
