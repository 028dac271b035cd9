// The control ids that TFileDialog expects in its template, as a resource header.
// Keeps the numbers once: file_dialog.h includes it, and a resource script may #include it.
#pragma once

#define ID_FNAME 4095  // the name field
#define ID_FPATH 4094  // the folder shown
#define ID_FLIST 4093  // the file list
#define ID_DLIST 4092  // the folder list
