// The system's ODBC interface, for the database layer alone.
#pragma once

#ifdef _WIN32
#include "platform/win32/system.h"
#endif

#include <sql.h>
#include <sqlext.h>
