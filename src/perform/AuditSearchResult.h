#pragma once

// The hit of the in-audit search belongs to the search; the perform screens
// only read it from the panel.
#include "search/AuditSearchResult.h"
