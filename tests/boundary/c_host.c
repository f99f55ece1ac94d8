/*
 * Compiles the headers as C and checks a definition against its function type.
 */
#include "reentrust/libraries.h"
#include "reentrust/messages.h"
#include "reentrust/module.h"

REENTRUST_EXPORT void REENTRUST_STDCALL GetSecurityLevel(TextOut* level) { level->assign(level->owner, "none", 4); }

GetSecurityLevelFunction* const security_level = GetSecurityLevel;
