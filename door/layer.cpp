// Placeholder so that the door layer builds before its first module lands.
namespace dv {}
