/*
 * Builds the menu bars, the edit popup, the shortcut keys and the toolbar order as tables of
 * command ids and texts. Helpers in the unnamed namespace each return one popup, which the
 * exported functions place in a bar. The exported tables are built on the first call and handed
 * out by const reference. A shortcut shown in a menu stands twice, as the text after the tab and
 * as an entry in Accelerators(), so a changed key has to be edited in both places.
 */
#include "res/menus.h"

#include "res/resource.h"

namespace quno::res {

using fw::Cmd;
using fw::Grayed;
using fw::Pop;
using fw::Sep;

namespace {

// LooksPopup() nests this as its last item.
fw::MenuItem Office2007Popup() {
  const std::vector<fw::MenuItem> styles = {
      Cmd(ID_VIEW_APPLOOK_OFF_2007_BLUE, "蓝色样式(&B)"),
      Cmd(ID_VIEW_APPLOOK_OFF_2007_BLACK, "黑色样式(&L)"),
      Cmd(ID_VIEW_APPLOOK_OFF_2007_SILVER, "银色样式(&S)"),
      Cmd(ID_VIEW_APPLOOK_OFF_2007_AQUA, "水绿色样式(&A)"),
  };
  return Pop("Office 2007(&7)", styles);
}

// The 2007 styles lie one level deeper than the other looks. In "Visual Studio 200&5" the
// ampersand stands before the last digit, which keeps the seven mnemonics apart: 2, X, W, 3, 5, 8
// and 7.
fw::MenuItem LooksPopup() {
  const std::vector<fw::MenuItem> looks = {
      Cmd(ID_VIEW_APPLOOK_WIN_2000, "Windows 2000(&2)"),
      Cmd(ID_VIEW_APPLOOK_OFF_XP, "Office XP(&X)"),
      Cmd(ID_VIEW_APPLOOK_WIN_XP, "Windows XP(&W)"),
      Cmd(ID_VIEW_APPLOOK_OFF_2003, "Office 2003(&3)"),
      Cmd(ID_VIEW_APPLOOK_VS_2005, "Visual Studio 200&5"),
      Cmd(ID_VIEW_APPLOOK_VS_2008, "Visual Studio 200&8"),
      Office2007Popup(),
  };
  return Pop("应用程序外观(&A)", looks);
}

// Zoom of the image window; the image commands keep their places on the bar.
fw::MenuItem ZoomPopup() {
  // The text after "\t" is the key hint of an item. Zooming in has a second key, Ctrl+=, that
  // appears in Accelerators() but not here.
  return Pop("查看(&V)", {
                             Cmd(ID_VIEW_ZOOM_IN, "放大(&I)\tCtrl++"),
                             Cmd(ID_VIEW_ZOOM_OUT, "缩小(&O)\tCtrl+-"),
                             Cmd(ID_VIEW_ACTUAL_SIZE, "实际大小(&A)\tCtrl+0"),
                             Cmd(ID_VIEW_FIT_WINDOW, "适合窗口(&F)"),
                             Sep(),
                             Cmd(ID_VIEW_SELECT_RECT, "矩形选择(&S)"),
                             Cmd(ID_VIEW_LINE_PROFILE, "直线剖面(&L)"),
                             Sep(),
                             Cmd(ID_VIEW_RESULTS, "结果(&R)"),
                             Cmd(ID_VIEW_EXPLAIN, "像素计算(&P)"),
                         });
}

// Image windows side by side. D: W is taken by "小波变换(&W)", whose Alt+W runs it at once. The
// list of the open windows follows the last item when the menu opens.
fw::MenuItem WindowPopup() {
  // The vertical tile id goes with "左右平铺", side by side, and the horizontal one with "上下平铺", one
  // above the other. The id and the text of each item agree, so they must not be swapped.
  return Pop("窗口(&D)", {
                             Cmd(ID_WINDOW_DUPLICATE, "复制到新窗口(&N)"),
                             Cmd(ID_WINDOW_CASCADE, "层叠(&C)"),
                             Cmd(ID_WINDOW_TILE_VERT, "左右平铺(&V)"),
                             Cmd(ID_WINDOW_TILE_HORZ, "上下平铺(&H)"),
                             Sep(),
                             Cmd(ID_WINDOW_SYNC, "同步缩放和滚动(&S)"),
                             Cmd(ID_WINDOW_COMPARE, "与…比较(&D)"),
                         });
}

// Both bars use this popup, so an item added here appears with and without an open image.
fw::MenuItem HelpPopup() {
  return Pop("帮助(&H)", {Cmd(ID_APP_ABOUT, "关于 QUNO(&A)...")});
}

}  // namespace

// The recent-file entry is grayed here, while ImageMenu() gives the same id a plain item. Saving,
// printing and editing are left out, since this bar is for the time when no image window is open.
const fw::MenuTemplate& MainFrameMenu() {
  static const fw::MenuTemplate menu = {
      Pop("文件(&F)",
          {
              Cmd(ID_FILE_NEW, "新建(&N)\tCtrl+N"),
              Cmd(ID_FILE_OPEN, "打开(&O)...\tCtrl+O"),
              Cmd(ID_FILE_CLOSE, "关闭(&C)"),
              Sep(),
              Cmd(ID_FILE_PRINT_SETUP, "打印设置(&R)..."),
              Sep(),
              Grayed(ID_FILE_MRU_FILE1, "最近的文件"),
              Sep(),
              Cmd(ID_APP_EXIT, "退出(&X)"),
          }),
      Pop("视图(&V)",
          {
              Pop("工具栏和停靠窗口(&T)", {Cmd(ID_VIEW_TOOLBAR, "<占位符>")}),
              Cmd(ID_VIEW_STATUS_BAR, "状态栏(&S)"),
              LooksPopup(),
          }),
      HelpPopup(),
  };
  return menu;
}

// The bar mixes popups with plain commands that run as soon as they are chosen, so the letter for
// a new popup has to be checked against those commands too, as the U of "编辑" shows. There is no
// item for a new file here, although Ctrl+N stays in Accelerators().
const fw::MenuTemplate& ImageMenu() {
  static const fw::MenuTemplate menu = {
      Pop("文件(&F)",
          {
              Cmd(ID_FILE_OPEN, "打开(&O)...\tCtrl+O"),
              Cmd(ID_FILE_CLOSE, "关闭(&C)"),
              Cmd(ID_FILE_SAVE, "保存(&S)\tCtrl+S"),
              Cmd(ID_FILE_SAVE_AS, "另存为(&A)..."),
              Sep(),
              Cmd(ID_FILE_PRINT, "打印(&P)...\tCtrl+P"),
              Cmd(ID_FILE_PRINT_PREVIEW, "打印预览(&V)"),
              Cmd(ID_FILE_PRINT_SETUP, "打印设置(&R)..."),
              Sep(),
              Cmd(ID_FILE_MRU_FILE1, "最近的文件"),
              Sep(),
              Cmd(ID_APP_EXIT, "退出(&X)"),
          }),
      // U: E is taken by "微分处理(&E)", whose Alt+E runs it at once.
      Pop("编辑(&U)",
          {
              Cmd(ID_EDIT_UNDO, "撤销(&U)\tCtrl+Z"),
              Cmd(ID_EDIT_REDO, "重做(&R)\tCtrl+Y"),
              Sep(),
              Cmd(ID_EDIT_COPY, "复制(&C)\tCtrl+C"),
              Cmd(ID_EDIT_CROP, "裁剪为新窗口(&P)"),
              Sep(),
              Cmd(ID_EDIT_EXPORT_STEPS, "导出处理步骤(&S)..."),
          }),
      ZoomPopup(),
      Cmd(ID_COLOR_TO_GRAY, "彩色转灰度(&M)"),
      Cmd(ID_BINARIZE, "二值化(&B)"),
      Cmd(ID_HISTOGRAM, "直方图(&S)"),
      Cmd(ID_DIFFERENTIAL, "微分处理(&E)"),
      Cmd(ID_THINNING, "细线化(&T)"),
      Pop("去噪声(&N)",
          {
              Cmd(ID_MOVING_AVERAGE, "移动平均(&S)"),
              Cmd(ID_MEDIAN, "中值法(&M)"),
              Cmd(ID_DILATION, "2值图像膨胀(&D)"),
              Cmd(ID_EROSION, "2值图像腐蚀(&E)"),
          }),
      Cmd(ID_FEATURE_EXTRACTION, "特征提取(&A)"),
      Pop("彩色处理(&C)",
          {
              Cmd(ID_COLOR_TRANSFORM, "颜色变换(&T)"),
              Cmd(ID_COLOR_SEGMENTATION, "彩色分割(&A)"),
              Cmd(ID_IMAGE_SYNTHESIS, "图像合成(&S)"),
          }),
      Cmd(ID_GEOMETRIC, "几何变换(&G)"),
      Cmd(ID_HOUGH, "Hough变换(&O)"),
      Cmd(ID_FOURIER, "傅里叶变换(&F)"),
      Cmd(ID_WAVELET, "小波变换(&W)"),
      Cmd(ID_PATTERN_RECOGNITION, "模式识别(&R)"),
      WindowPopup(),
      HelpPopup(),
  };
  return menu;
}

// The single popup is wrapped in a menu template, so the three items lie one level down, under the
// title "编辑".
const fw::MenuTemplate& EditPopupMenu() {
  static const fw::MenuTemplate menu = {
      Pop("编辑",
          {
              Cmd(ID_EDIT_CUT, "剪切(&T)\tCtrl+X"),
              Cmd(ID_EDIT_COPY, "复制(&C)\tCtrl+C"),
              Cmd(ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"),
          }),
  };
  return menu;
}

// A list of pairs, because ids repeat: ID_VIEW_ZOOM_IN and ID_EDIT_REDO have two entries each.
// Code that turns this into a map by id would lose one of the two keys.
const std::vector<std::pair<int, QKeySequence>>& Accelerators() {
  static const std::vector<std::pair<int, QKeySequence>> keys = {
      {ID_FILE_NEW, QKeySequence(Qt::CTRL | Qt::Key_N)},
      {ID_FILE_OPEN, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {ID_FILE_SAVE, QKeySequence(Qt::CTRL | Qt::Key_S)},
      {ID_FILE_PRINT, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {ID_EDIT_CUT, QKeySequence(Qt::CTRL | Qt::Key_X)},
      {ID_EDIT_COPY, QKeySequence(Qt::CTRL | Qt::Key_C)},
      {ID_EDIT_PASTE, QKeySequence(Qt::CTRL | Qt::Key_V)},
      // Ctrl+= too: "+" needs Shift on most keyboards.
      {ID_VIEW_ZOOM_IN, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
      {ID_VIEW_ZOOM_IN, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
      {ID_VIEW_ZOOM_OUT, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
      {ID_VIEW_ACTUAL_SIZE, QKeySequence(Qt::CTRL | Qt::Key_0)},
      {ID_EDIT_UNDO, QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {ID_EDIT_REDO, QKeySequence(Qt::CTRL | Qt::Key_Y)},
      {ID_EDIT_REDO, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
  };
  return keys;
}

// Each nonzero id here has a drawing in ToolbarIcon(); one added without a drawing there would get
// a null icon. Zero can mark a separator because no command id in resource.h is 0.
const std::vector<int>& ToolbarButtons() {
  static const std::vector<int> buttons = {
      ID_FILE_NEW,
      ID_FILE_OPEN,
      ID_FILE_SAVE,
      0,  // 0 is a separator
      ID_EDIT_CUT,
      ID_EDIT_COPY,
      ID_EDIT_PASTE,
      0,  //
      ID_VIEW_SELECT_RECT,
      ID_VIEW_LINE_PROFILE,
      ID_EDIT_CROP,
      ID_WINDOW_SYNC,
      ID_VIEW_EXPLAIN,
      0,  //
      ID_FILE_PRINT,
      ID_APP_ABOUT,
  };
  return buttons;
}

}  // namespace quno::res
