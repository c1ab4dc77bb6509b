/*
 * A refused link raises EFCreateError with its refusal; otherwise EFOpenError carries the cause.
 */
#include "platform/shared/unreachable_page.h"

#include "base/errors.h"

void throwUnreachablePage(const std::string& path, const char* refusal, const std::string& cause) {
    if (refusal != nullptr)
        throw EFCreateError(path, refusal);
    throw EFOpenError(path, cause);
}
