#pragma once

// The ids of tarvello's resources, commands and controls, shared by its resource script and
// its code. Plain #define lines, so that the resource compiler reads them too. The
// framework's own ids (IDOK, ID_APP_ABOUT, ...) are not here: the framework's headers give
// them to the code, and the script defines what it uses of them itself.

#define IDD_ABOUTBOX 100
#define IDR_MAINFRAME 128
#define IDC_EXIT_BUTTON 1000
#define IDC_AUTORUN_BUTTON 1001
