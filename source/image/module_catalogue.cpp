// module_catalogue.cpp - the module names in the language active when they were fetched.
#include "image/module_catalogue.h"

#include "platform/texts.h"

namespace {

std::array<std::string, module_catalogue_size>& names()
{
    static std::array<std::string, module_catalogue_size> fetched;
    return fetched;
}

} // namespace

void fetch_module_names()
{
    for (int i = 1; i < module_catalogue_size; ++i) names()[i] = text(module_name_keys[i]);
}

const std::string& module_name(int index)
{
    static const std::string none;
    if (index < 0 || index >= module_catalogue_size) return none;
    return names()[index];
}
