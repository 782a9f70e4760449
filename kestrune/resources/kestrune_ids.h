#pragma once

// The ids of kestrune's resources, commands and controls, shared by its resource script and
// its code. Plain #define lines, so that the resource compiler reads them too. The
// framework's own ids (IDOK, ID_APP_ABOUT, ...) are not here: the framework's headers give
// them to the code, and the script defines what it uses of them itself.

// Dialogs, menus, strings.
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_SWEEPER_DIALOG 102
#define IDR_MENU_BAR 129
#define IDR_TRAY_MENU 149

// Icons, cursor, bitmaps and data.
#define IDR_MAINFRAME 128
#define IDR_MELODY 139
#define IDB_SPEAKER 148
#define IDC_POINTING_HAND 158
#define IDB_ABOUT_PICTURE 160
#define IDI_TRAY 165
#define IDR_BANNER 168

// Commands of the buttons and menus.
#define IDC_TEST_SOUND 3
#define IDC_STOP_TEST 4
#define IDC_SET 6
#define IDC_DEFAULTS 7
#define IDC_START 131
#define IDC_STOP 132
#define IDC_DETAILS 133
#define ID_APP_EXIT_QUESTION 32778
#define ID_TRAY_OPEN 32779

// Controls of the main window.
#define IDC_FREQUENCY1 1002
#define IDC_FREQUENCY2 1003
#define IDC_DELAY 1004
#define IDC_STEP 1005
#define IDC_RUN_AT_STARTUP 1006
#define IDC_CLOSE 1007
#define IDC_BANNER 1010
#define IDC_NOTICE 1011
#define IDC_FREQUENCY_LABEL 1014
#define IDC_TO_LABEL 1015
#define IDC_HZ_LABEL 1016
#define IDC_DELAY_LABEL 1017
#define IDC_STEP_LABEL 1018
#define IDC_RUN_AT_STARTUP_LABEL 1019
#define IDC_SOUND_SETTINGS_LABEL 1020
#define IDC_SOUND_TEST_LABEL 1021

// Controls of the About box.
#define IDC_MAKER_LINK 1008
#define IDC_VERSION_LINE 1011
#define IDC_RIGHTS_NOTICE 1014
