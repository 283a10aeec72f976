// Marks what libpelmorsdkpc.so exports; everything else in it is hidden.
#pragma once

#define PLSDK_API __attribute__((visibility("default")))
