#pragma once

// The ids of tarvello's resources, commands and controls, shared by its resource script and
// its code. Plain #define lines, so that the resource compiler reads them too.

#define IDOK 1
#define IDC_STATIC (-1)

#define IDD_ABOUTBOX 100
#define IDR_MAINFRAME 128
#define IDC_EXIT_BUTTON 1000
#define IDC_AUTORUN_BUTTON 1001

// The framework's command ids and strings.
#define ID_FILE_PRINT 57607
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_UNDO 57643
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393
#define AFX_IDS_APP_TITLE 57344
#define AFX_IDS_IDLEMESSAGE 57345
