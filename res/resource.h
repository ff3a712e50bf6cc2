// Command, menu and string ids.
#pragma once

namespace quno::res {

// Menus and the document type.
constexpr int IDR_MAINFRAME = 128;   // menu without an image window, toolbar, title
constexpr int IDR_QUNOTYPE = 130;    // menu of an image window, document type
constexpr int IDR_POPUP_EDIT = 119;  // right-click edit menu
constexpr int IDR_POPUP_EXPLORER = 174;

// Framework commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_MRU_FILE1 = 57616;  // the four recent files are 57616 .. 57619
constexpr int kRecentFileCount = 4;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;

// Looks of the main frame.
constexpr int ID_VIEW_APPLOOK_WIN_2000 = 205;
constexpr int ID_VIEW_APPLOOK_OFF_XP = 206;
constexpr int ID_VIEW_APPLOOK_WIN_XP = 207;
constexpr int ID_VIEW_APPLOOK_OFF_2003 = 208;
constexpr int ID_VIEW_APPLOOK_VS_2005 = 209;
constexpr int ID_VIEW_APPLOOK_VS_2008 = 210;
constexpr int ID_VIEW_APPLOOK_OFF_2007_BLUE = 215;
constexpr int ID_VIEW_APPLOOK_OFF_2007_BLACK = 216;
constexpr int ID_VIEW_APPLOOK_OFF_2007_SILVER = 217;
constexpr int ID_VIEW_APPLOOK_OFF_2007_AQUA = 218;
constexpr int ID_VIEW_APPLOOK_WINDOWS_7 = 219;

// Image commands of the view.
constexpr int ID_COLOR_TO_GRAY = 32772;
constexpr int ID_BINARIZE = 32775;
constexpr int ID_HOUGH = 32777;
constexpr int ID_DIFFERENTIAL = 32779;
constexpr int ID_THINNING = 32781;
constexpr int ID_MOVING_AVERAGE = 32783;
constexpr int ID_MEDIAN = 32784;
constexpr int ID_DILATION = 32785;
constexpr int ID_EROSION = 32786;
constexpr int ID_FEATURE_EXTRACTION = 32788;
constexpr int ID_IMAGE_SYNTHESIS = 32792;
constexpr int ID_COLOR_TRANSFORM = 32794;
constexpr int ID_COLOR_SEGMENTATION = 32795;
constexpr int ID_FOURIER = 32798;
constexpr int ID_WAVELET = 32801;
constexpr int ID_PATTERN_RECOGNITION = 32802;
constexpr int ID_HISTOGRAM = 32808;
constexpr int ID_GEOMETRIC = 32812;

// Zoom of the image view ("查看").
constexpr int ID_VIEW_ZOOM_IN = 32820;
constexpr int ID_VIEW_ZOOM_OUT = 32821;
constexpr int ID_VIEW_ACTUAL_SIZE = 32822;
constexpr int ID_VIEW_FIT_WINDOW = 32823;
// The results window and the pixel calculation panel ("查看").
constexpr int ID_VIEW_RESULTS = 32840;
constexpr int ID_VIEW_EXPLAIN = 32841;

// Measuring part of an image and comparing images.
constexpr int ID_VIEW_SELECT_RECT = 32824;
constexpr int ID_VIEW_LINE_PROFILE = 32825;
constexpr int ID_EDIT_CROP = 32826;
constexpr int ID_WINDOW_SYNC = 32827;
constexpr int ID_WINDOW_COMPARE = 32828;
constexpr int ID_WINDOW_DUPLICATE = 32829;

// The window's steps as a script ("编辑 → 导出处理步骤").
constexpr int ID_EDIT_EXPORT_STEPS = 32830;

// Arranging the image windows ("窗口"); the list of windows is numbered from the first child id.
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;  // one above the other
constexpr int ID_WINDOW_TILE_VERT = 57652;  // side by side
constexpr int AFX_IDM_FIRST_MDICHILD = 0xFF00;

// Strings.
constexpr int IDP_OLE_INIT_FAILED = 100;
constexpr int IDS_EXPLORER = 305;
constexpr int IDS_EDIT_MENU = 306;
constexpr int IDS_TOOLBAR_STANDARD = 307;
constexpr int AFX_IDS_APP_TITLE = 57344;
constexpr int AFX_IDS_IDLEMESSAGE = 57345;

// Dialog templates.
constexpr int IDD_ABOUTBOX = 100;

}  // namespace quno::res
