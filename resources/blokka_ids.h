// The resource header of the program's dialogs: the names of templates, icon and main window
// classes, control ids, the file-open template's number and the frame style bits. Keeps each
// name and number once; both scripts #include it, as does the code.
#pragma once

// Templates and the icon, looked up without regard to case.
#define MAIN_TEMPLATE_NAME "Blokka"
#define ABOUT_TEMPLATE_NAME "ABOUT_BLOKKA"
#define PROGRAM_ICON_NAME "Blokka"
// The main window's class in each build: the styled build's takes libbwcc's dialog procedure.
#define STANDARD_MAIN_CLASS_NAME "Blokka"
#define BWCC_MAIN_CLASS_NAME "bordlg_MainWinDlg"

// Controls of the main dialog that the program binds.
#define IDC_INPUT 101
#define IDC_BROWSE 102
#define IDC_OUTPUT 105
#define IDC_PROGRESS 110
#define IDC_ABOUT 120

// The file-open template, which TFileDialog fills through the ids of file_dialog_ids.h.
#define IDD_FILE_OPEN 32512

// Frames of the styled build. The program never addresses them; they have ids all the same
// so that the tests can find them.
#define IDC_INPUT_FRAME 107
#define IDC_OUTPUT_FRAME 108
#define IDC_FILE_NAME_FRAME 4096
#define IDC_FILE_PANEL 4097

// Styles of the "BorShade" frame: its low digit chooses the kind.
#define SHADE_RECESSED_BOX 1
#define SHADE_RAISED_PANEL 6
// Set on every frame of the styled templates. The frame control reads only the low digit, so
// the bit changes nothing on screen; it is written so that each style keeps its value.
#define SHADE_KEPT_BIT 0x8000
