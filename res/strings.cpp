/*
 * Finds the program's texts by id in one hash table and splits command prompts into a status-bar
 * part and a tooltip part. StatusPrompt() and Tooltip() each cut one field out of what
 * LoadString() returns, so an unknown id gives an empty string in all three. The texts are UTF-8
 * literals, converted to QString at each lookup.
 */
#include "res/strings.h"

#include <unordered_map>

#include "res/resource.h"

namespace quno::res {

namespace {

// Ids must be distinct: of two entries with the same key an unordered_map keeps one, without an
// error. The IDR_QUNOTYPE text is no prompt but seven fields parted by newlines, so it has to be
// read whole with LoadString().
const std::unordered_map<int, const char*>& Table() {
  static const std::unordered_map<int, const char*> table = {
      {IDR_MAINFRAME, "QUNO"},
      {AFX_IDS_APP_TITLE, "QUNO"},
      {IDR_QUNOTYPE, "\nQUNO\nQUNO\n\n\nQUNO.Document\nQUNO.Document"},
      {AFX_IDS_IDLEMESSAGE, "就绪"},
      {IDP_OLE_INIT_FAILED, "OLE 初始化失败。请确保 OLE 库是正确的版本。"},
      {IDS_EXPLORER, "资源管理器"},
      {IDS_EDIT_MENU, "编辑"},
      {IDS_TOOLBAR_STANDARD, "标准"},
      // Prompts of the image commands.
      {ID_COLOR_TO_GRAY, "彩色图像变换成灰色图像"},
      {ID_BINARIZE, "2值化处理"},
      {ID_DIFFERENTIAL, "1次微分处理"},
      {ID_THINNING, "2值图像的细线化处理"},
      {ID_MEDIAN, "中值法去噪声"},
      {ID_DILATION, "2值图像膨胀"},
      {ID_EROSION, "2值图像腐蚀"},
      {ID_FEATURE_EXTRACTION, "特征提出"},
      {ID_FOURIER, "傅里叶变换"},
      {ID_PATTERN_RECOGNITION, "模式识别"},
      {ID_HISTOGRAM, "显示表示图像 的直方图"},
      // Prompts of the zoom commands.
      {ID_VIEW_ZOOM_IN, "放大显示图像\n放大"},
      {ID_VIEW_ZOOM_OUT, "缩小显示图像\n缩小"},
      {ID_VIEW_ACTUAL_SIZE, "按实际大小显示图像（一个像素对一个屏幕像素）\n实际大小"},
      {ID_VIEW_FIT_WINDOW, "缩放图像使其整个显示在窗口中\n适合窗口"},
      {ID_VIEW_RESULTS, "显示或隐藏测量的区域和分类的表\n结果"},
      {ID_VIEW_EXPLAIN, "显示鼠标所指像素的输入和算式，直到所显示的值\n像素计算"},
      // Prompts of measuring and comparing.
      {ID_VIEW_SELECT_RECT,
       "在图像上拖出一个矩形，查看其中像素的直方图和统计值；拖动控制点调整，Esc 取消\n矩形选择"},
      {ID_VIEW_LINE_PROFILE, "在图像上画一条直线，查看直线上各像素的值；Esc 取消\n直线剖面"},
      {ID_EDIT_CROP, "把选中的矩形区域作为新图像在新窗口中打开\n裁剪为新窗口"},
      {ID_WINDOW_DUPLICATE, "在新窗口中打开所显示图像的副本\n复制到新窗口"},
      {ID_EDIT_EXPORT_STEPS,
       "把从打开的文件到所显示图像的处理步骤写成 quno-cli 的 shell 脚本或步骤文件，可用于其他图像"
       "\n导出处理步骤"},
      {ID_WINDOW_CASCADE, "以重叠方式排列窗口\n层叠"},
      {ID_WINDOW_TILE_VERT, "将窗口左右并排排列\n左右平铺"},
      {ID_WINDOW_TILE_HORZ, "将窗口上下排列\n上下平铺"},
      {ID_WINDOW_SYNC,
       "图像大小相同的窗口跟随活动窗口缩放、滚动，并显示鼠标所在的位置\n同步缩放和滚动"},
      {ID_WINDOW_COMPARE, "显示本窗口图像与另一个同样大小的图像之差的绝对值\n与…比较"},
      // Prompts of the framework's commands.
      {ID_FILE_NEW, "创建新文档\n新建"},
      {ID_FILE_OPEN, "打开现有文档\n打开"},
      {ID_FILE_CLOSE, "关闭活动文档\n关闭"},
      {ID_FILE_SAVE, "保存活动文档\n保存"},
      {ID_FILE_SAVE_AS, "用新名称保存活动文档\n另存为"},
      {ID_FILE_PRINT_SETUP, "更改打印机选项和打印选项\n打印设置"},
      {ID_FILE_PRINT, "打印活动文档\n打印"},
      {ID_FILE_PRINT_PREVIEW, "显示整页\n打印预览"},
      {ID_FILE_MRU_FILE1, "打开此文档"},
      {ID_FILE_MRU_FILE1 + 1, "打开此文档"},
      {ID_FILE_MRU_FILE1 + 2, "打开此文档"},
      {ID_FILE_MRU_FILE1 + 3, "打开此文档"},
      {ID_EDIT_COPY, "复制所选内容，将其放入剪贴板\n复制"},
      {ID_EDIT_CUT, "剪切所选内容，将其放入剪贴板\n剪切"},
      {ID_EDIT_PASTE, "插入剪贴板内容\n粘贴"},
      {ID_APP_ABOUT, "显示程序信息、版本号和版权信息\n关于"},
      {ID_APP_EXIT, "退出应用程序；提示保存文档\n退出"},
      {ID_VIEW_STATUS_BAR, "显示或隐藏状态栏\n切换状态栏"},
      {ID_INDICATOR_CAPS, "CAP"},
      {ID_INDICATOR_NUM, "NUM"},
      {ID_INDICATOR_SCRL, "SCRL"},
  };
  return table;
}

}  // namespace

// The test against end() has to come before it->second is read.
QString LoadString(int id) {
  const auto it = Table().find(id);
  return it == Table().end() ? QString() : QString::fromUtf8(it->second);
}

// Field 0 ends at the first newline. A text without one comes back whole, as "2值化处理" does for
// ID_BINARIZE.
QString StatusPrompt(int id) {
  return LoadString(id).section(QLatin1Char('\n'), 0, 0);
}

// Field 1 follows the first newline: "打开现有文档\n打开" gives "打开". A text without a newline has no such
// field, so ID_BINARIZE has no tooltip.
QString Tooltip(int id) {
  return LoadString(id).section(QLatin1Char('\n'), 1, 1);
}

}  // namespace quno::res
