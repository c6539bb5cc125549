/*
 * Holds one hook for the whole process in a static built at first use; with none installed, each
 * step may proceed.
 */
#include "platform/dbf/DbfSteps.h"

namespace vorn {
namespace {

DbfStepHook& hook()
{
    static DbfStepHook installed;
    return installed;
}

} // namespace

void setDbfStepHook(DbfStepHook installed)
{
    hook() = std::move(installed);
}

bool dbfStepAllowed(DbfStep step, const QString& path)
{
    const DbfStepHook& installed = hook();
    return !installed || installed(step, path);
}

} // namespace vorn
