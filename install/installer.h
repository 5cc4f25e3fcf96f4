// The installer: placeholder until it lands.
#pragma once
