// Placeholder so that the dropfile layer builds before its first module lands.
namespace dv {}
