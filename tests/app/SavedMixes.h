#pragma once
// The colours of the mixes saved in a store, as the cloud tests compare them.
#include "app/storage/DataModel.h"
#include "app/storage/SaveHelpers.h"

#include <set>
#include <string>

inline std::set<std::string> mixes(kit::ManagedContext& context) {
    std::set<std::string> out;
    for (const auto& m : app::fetchRecords<app::LargeCombination>(context, app::LargeCombination::fetchRequest()))
        out.insert(m.color().value_or(""));
    return out;
}
