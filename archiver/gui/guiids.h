// Window ids of the archiver's windows: the main frame with its menu items,
// controls and notebook pages, and the dialogs. The numbers are fixed: the
// windows are created with them and the code behind the windows, the tests
// included, finds controls by them. A run of consecutive controls (the rate
// and totalizer fields of the report details) is given by its first id.
#pragma once

#include <wx/defs.h>

enum ArchiverWindowId : wxWindowID {
  // Main frame.
  ID_MAIN_FRAME = 1000,
  ID_MENU_CONFIGURATION = 1001,
  ID_MENU_QUIT = 1002,
  ID_MENU_ABOUT = 1003,
  ID_MEDIA_SPLITTER = 1004,
  ID_ADD_MEDIUM = 1005,
  ID_DELETE_MEDIUM = 1006,
  ID_MEDIA_TREE = 1007,
  ID_MEDIUM_TEXT = 1008,
  ID_REPORT_RANGE_TEXT = 1009,
  ID_DATE_RANGE_TEXT = 1010,
  ID_MEDIUM_STATE_TEXT = 1011,
  ID_IMPORT_STATE_TEXT = 1012,
  ID_NOTEBOOK = 1013,

  // Page "Sprzedaż".
  ID_SALES_PAGE = 1014,
  ID_SEARCH_KIND = 1015,
  ID_VAT_RATE = 1016,
  ID_GOODS_FILTER = 1017,
  ID_SALES_DATE_FROM = 1018,
  ID_SALES_DATE_TO = 1019,
  ID_SALES_USE_DATES = 1020,
  ID_INCLUDE_CANCELLED = 1021,
  ID_SALES_SPLITTER = 1022,
  ID_GOODS_LIST = 1023,
  ID_REFRESH_GOODS = 1024,
  ID_REPORT_GOODS = 1025,
  ID_SALE_LINES_LIST = 1026,
  ID_REFRESH_SALE_LINES = 1027,
  ID_REPORT_SALE_LINES = 1028,

  // Page "Dokumenty".
  ID_DOCUMENTS_PAGE = 1029,
  ID_DOCUMENT_KIND = 1030,
  ID_DOCUMENT_MEDIUM = 1031,
  ID_FILTER_DOCUMENTS = 1032,
  ID_DOCUMENT_DATE_FROM = 1033,
  ID_DOCUMENT_DATE_TO = 1034,
  ID_DOCUMENT_USE_DATES = 1035,
  ID_DOCUMENTS_LIST = 1036,
  ID_SHOW_DOCUMENT = 1037,
  ID_REPORT_DOCUMENTS = 1038,

  // Page "Raporty".
  ID_REPORTS_PAGE = 1039,
  ID_REPORT_KIND = 1040,
  ID_RANGE_KIND = 1041,
  ID_REPORT_DATE_FROM = 1042,
  ID_REPORT_DATE_TO = 1043,
  ID_NUMBER_FROM = 1044,
  ID_NUMBER_TO = 1045,
  ID_REPORT_MEDIUM = 1046,
  ID_FILTER_REPORTS = 1047,
  ID_REPORTS_SPLITTER = 1048,
  ID_REPORTS_LIST = 1049,
  ID_REPORT_REPORTS = 1050,
  ID_PERIODIC_REPORT = 1051,
  ID_DETAIL_DATE = 1052,
  ID_DETAIL_NUMBER = 1053,
  ID_DETAIL_MEDIUM = 1054,
  ID_DETAIL_NOTEBOOK = 1055,
  ID_DAILY_REPORT_PAGE = 1056,
  ID_DAILY_RATE_A = 1057,          // rates A to G: 1057 to 1063
  ID_RECEIPT_TOTAL_A = 1064,       // receipt totalizers A to G: 1064 to 1070
  ID_RECEIPT_CANCELLED = 1071,     // "Kw.Anul."
  ID_RECEIPT_COUNT = 1072,         // "Il.Dok."
  ID_RECEIPT_CANCEL_COUNT = 1073,  // "Il.Anul."
  ID_INVOICE_TOTAL_A = 1074,       // invoice totalizers A to G: 1074 to 1080
  ID_INVOICE_CANCELLED = 1081,
  ID_INVOICE_COUNT = 1082,
  ID_INVOICE_CANCEL_COUNT = 1083,
  ID_CHANGE_COUNT = 1084,
  ID_RAM_RESET_PAGE = 1085,
  ID_RESET_REASON = 1086,
  ID_RATE_CHANGE_PAGE = 1087,
  ID_CHANGED_RATE_A = 1088,  // rates A to G: 1088 to 1094
  ID_CHOOSE_PAGE = 1095,
  ID_REPORT_TEXT_PANE = 1096,
  ID_REPORT_TEXT = 1097,
  ID_STATUS_BAR = 1098,

  // Medium check dialog.
  ID_MEDIUM_DIALOG = 1099,
  ID_MEDIUM_CHANGE_PATH = 1100,
  ID_MEDIUM_RETRY = 1101,
  ID_MEDIUM_CANCEL = 1102,

  // Progress dialog.
  ID_PROGRESS_DIALOG = 1103,
  ID_PROGRESS_GAUGE = 1104,
  ID_PROGRESS_ABORT = 1105,

  // About dialog.
  ID_ABOUT_DIALOG = 1106,
  ID_ABOUT_LOGO = 1107,
  ID_ABOUT_DESCRIPTION = 1108,
  ID_ABOUT_CLOSE = 1109,

  // Document view.
  ID_DOCUMENT_VIEW = 1110,
  ID_VIEW_DATE = 1111,
  ID_VIEW_VOLUME = 1112,
  ID_VIEW_UNIQUE_NUMBER = 1113,
  ID_VIEW_KIND = 1114,
  ID_VIEW_CLOSE = 1115,

  // Report options dialog.
  ID_REPORT_OPTIONS = 1116,
  ID_OUTPUT_FILE = 1117,
  ID_OUTPUT_PRINT = 1118,
  ID_OUTPUT_PREVIEW = 1119,
  ID_OUTPUT_CANCEL = 1120,

  // Configuration dialog.
  ID_CONFIG_DIALOG = 1121,
  ID_CONFIG_PATH = 1122,
  ID_CONFIG_BROWSE = 1123,
  ID_CONFIG_ACCEPT = 1124,

  // Sale-line view.
  ID_SALE_LINE_VIEW = 1131,
  ID_SALE_LINE_TEXT = 1132,
};

// Number of VAT rates (A to G) in the rate and totalizer runs above.
constexpr int kRateCount = 7;
// Rows of one totalizer grid: the seven rates, then "Kw.Anul.", "Il.Dok." and
// "Il.Anul.".
constexpr int kTotalizerRows = 10;
