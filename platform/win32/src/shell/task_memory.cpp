/*
 * Maps task memory onto malloc and free, giving zero-size requests one byte.
 */
#include "win32/task_memory.h"

#include <cstdlib>

LPVOID CoTaskMemAlloc(SIZE_T size) { return std::malloc(size == 0 ? 1 : size); }

void CoTaskMemFree(LPVOID block) { std::free(block); }
