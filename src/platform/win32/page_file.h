#pragma once

#include "platform/file_identity.h"
#include "platform/page_file.h"
#include "platform/shared/system_types.h"
#include "platform/win32/file_io.h"

#include <string>
