// Placeholder so that the posix layer builds before its first module lands.
namespace dv {}
