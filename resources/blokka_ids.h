// The resource header of the program's dialogs: control ids and the file-open template's number.
// Keeps each number once; both scripts #include it, as does the code.
#pragma once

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

