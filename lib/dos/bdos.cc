// File access by DOS handle. Each wrapper sets the fields of the register block that
// its DOS function reads, issues INT 21h and tests the carry; failures are reported on
// the status row with the function number and DOS's error code.
#include "dos/bdos.h"

#include <cstdio>

#include "console/status.h"
#include "pc/regs.h"

uint16_t bdos_error;

namespace {

constexpr int dos_interrupt = 0x21;
constexpr uint16_t highest_access_code = 2;

// Issues the DOS function whose number and code are in AX; true when DOS reported a
// failure, whose error code is then in AX and in bdos_error.
bool dos_call(void* data = nullptr) {
  pc_interrupt(dos_interrupt, &int_regs, &int_regs, data);
  bdos_error = int_regs.carry ? int_regs.ax : 0;
  return int_regs.carry != 0;
}

void report(const char* format, uint16_t code) {
  snprintf(text_work_buffer, text_work_size, format, code);
  message_pause(text_work_buffer);
}

}  // namespace

uint8_t dos_major_version() {
  int_regs.ax = 0x3000;
  pc_interrupt(dos_interrupt, &int_regs, &int_regs);
  return static_cast<uint8_t>(int_regs.ax & 0xFF);
}

int16_t bdos_open(const char* name, uint16_t mode) {
  if (mode > highest_access_code) {
    snprintf(text_work_buffer, text_work_size, "open - invalid mode");
    message_pause(text_work_buffer);
    return -1;
  }
  int_regs.ax = static_cast<uint16_t>(0x3D00 | mode);
  // DOS only reads the name it is given.
  if (dos_call(const_cast<char*>(name))) return -1;
  return static_cast<int16_t>(int_regs.ax);
}

void bdos_lseek(int16_t handle, int32_t offset, uint16_t origin) {
  uint32_t position = static_cast<uint32_t>(offset);
  int_regs.ax = static_cast<uint16_t>(0x4200 | (origin & 0xFF));
  int_regs.bx = static_cast<uint16_t>(handle);
  int_regs.cx = static_cast<uint16_t>(position >> 16);
  int_regs.dx = static_cast<uint16_t>(position & 0xFFFF);
  if (dos_call()) report("lseek bdos 42 returned = %d", int_regs.ax);
}

int bdos_read(int16_t handle, void* buffer, uint16_t count) {
  int_regs.ax = 0x3F00;
  int_regs.bx = static_cast<uint16_t>(handle);
  int_regs.cx = count;
  if (dos_call(buffer)) {
    uint16_t code = int_regs.ax;
    report("read - bdos 3f returned = %d", code);
    return code;
  }
  return int_regs.ax;
}

void bdos_close(int16_t handle) {
  int_regs.ax = 0x3E00;
  int_regs.bx = static_cast<uint16_t>(handle);
  if (dos_call()) report("close - bdos 3e returned = %d", int_regs.ax);
}

void upcase_string(char* text) {
  for (; *text; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
  }
}
