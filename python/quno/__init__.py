"""QUNO 的图像操作，用于 numpy 数组，结果与程序显示的逐字节相同。

quno-cli 的每个操作都是本模块的一个函数，名字相同，"-" 写作 "_"（quno.binarize、quno.to_gray、
quno.histogram_2d）；它的选项是关键字参数，默认值与 quno-cli 相同（--mag-x 写作 mag_x）。这些函数
由 quno-cli 所读的同一张操作表生成：help() 显示每个函数的参数和帮助文字。

图像是 uint8 数组：灰度图像 (高, 宽)，彩色图像 (高, 宽, 3)（R, G, B）。结果为图像的操作返回新的
数组；结果为表格的操作返回 numpy 记录数组，列与 quno-cli 的 CSV 相同（整数为 int64，其余为程序
算出的 32 位浮点数）。操作要读的另一幅图像（合成的背景、原图像）也是数组参数。不能处理时抛出
quno.Error（ValueError 的子类），消息与 quno-cli 相同；结果照样得出、但对输入有提示时给出
quno.QunoWarning。

操作自己选的数（大津法的阀值、区域数、Hough 直线）在 quno.run 的结果中；最常用的大津法另有
quno.otsu_threshold 和 quno.otsu。

    import quno
    threshold = quno.otsu_threshold(image)    # image: 灰度图像的 (高, 宽) uint8 数组
    table = quno.regions(quno.otsu(image))    # 二值化 → 大津法，再测量每个区域的特征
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

Error.__doc__ = "操作不能在这幅图像上运行，或参数不对：消息与 quno-cli 的相同。"
Error.__module__ = __name__


class QunoWarning(UserWarning):
    """对输入的提示，结果照样得出（如长和宽不是 2 的次方的傅里叶图像）。"""


class Result:
    """一个操作对一幅图像的结果。

    image: 结果图像（数组）；结果为表格时为 None
    table: 结果表格（记录数组）；结果为图像时为 None
    chosen: 操作自己选的数，按名字："threshold"（大津法的阀值）、"regions"（区域数）、
        "theta" 和 "rho"（Hough 直线法线的角度和到原点的距离）、"slope"（过已知点直线的斜率）、
        "largest" 和 "smallest"（扩展亮度范围的最大和最小灰度）
    warnings: 对输入的提示，结果照样得出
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
    if kind in _SEPARATORS or kind == "bands":
        try:
            parts = list(value)
        except TypeError:
            return str(value)
        if kind == "bands":
            return ",".join(str(band) for band in parts) or "none"
        return _SEPARATORS[kind].join(_integer_text(part) for part in parts)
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
    """按名字运行一个操作（"binarize"、"to-gray" 或 "to_gray"），参数为关键字参数，与同名函数
    相同；返回整个 Result：图像或表格、操作自己选的数和提示。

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
    """大津法为灰度图像 image 选的阀值（整数）：二值化对话框的大津法所用、quno-cli binarize
    --method otsu 写到标准输出的阀值。"""
    return run("binarize", image, method="otsu").chosen["threshold"]


# The names of the operations' functions, in the order of the program's menus.
operations = tuple(_python_name(name) for name in _OPERATIONS)

__all__ = ["Error", "QunoWarning", "Result", "run", "otsu", "otsu_threshold", *operations]
