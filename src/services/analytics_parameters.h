#pragma once
// The text parameters of an analytics event, name -> value: the one type the
// event entry point and every analytics service share.
#include <functional>
#include <map>
#include <string>

using AnalyticsParameters = std::map<std::string, std::string, std::less<>>;
