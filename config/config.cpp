// Placeholder so that the utility layer builds before its first module lands.
namespace dv::config {}
