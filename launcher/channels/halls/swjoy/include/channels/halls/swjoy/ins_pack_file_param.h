// The installer's mark, read where every hall reads it.
#pragma once

#include "core/base/config/ins_pack_file_param.h"
