#include "Logging.h"

Q_LOGGING_CATEGORY(lcStore, "murvo.store")
Q_LOGGING_CATEGORY(lcConfig, "murvo.config")
Q_LOGGING_CATEGORY(lcDevice, "murvo.device")
