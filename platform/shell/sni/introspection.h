#pragma once

// The interface descriptions the icon's two objects return to Introspect; some hosts read them
// before they use an object.
extern const char* const kItemIntrospection;
extern const char* const kMenuIntrospection;
