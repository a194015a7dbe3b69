// File access by DOS handle, with failures that report themselves, and file names.
#pragma once

#include <cstdint>

// Each program's general buffer for temporary text; failure messages are composed here.
constexpr int text_work_size = 4096;
extern char text_work_buffer[text_work_size];

// The DOS major version (INT 21h 30h).
uint8_t dos_major_version();

// DOS's error code from the last failed bdos_ call, 0 when that call succeeded. A failed
// read returns the error code as its result, which a byte count cannot be told from.
extern uint16_t bdos_error;

int16_t bdos_open(const char* name, uint16_t mode);  // handle, or -1
void bdos_lseek(int16_t handle, int32_t offset, uint16_t origin);
int bdos_read(int16_t handle, void* buffer, uint16_t count);  // bytes read, or DOS error
void bdos_close(int16_t handle);

void upcase_string(char* text);
// Completes a name in a 255-byte buffer, in place, to drive, directory and rest.
void qualify_path(char* name);
