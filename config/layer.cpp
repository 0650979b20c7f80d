// Placeholder so that the config layer builds before its first module lands.
namespace dv {}
