<?xml version="1.0" encoding="utf-8"?>
<!-- Sample promotion feed: the configuration. The pop-up is on (configRange 7, the build's
     default enabling code), analytics sampling takes every install, debugging is not allowed. -->
<listConfigRoot>
	<configCode>0</configCode>
	<configValue>5</configValue>
	<enableCustomAmplitudeId>0</enableCustomAmplitudeId>
	<trackOnlyPaidUsers>0</trackOnlyPaidUsers>
	<trackOnlyCampaignUsers>0</trackOnlyCampaignUsers>
	<configTrackVolumeAmplitude>100</configTrackVolumeAmplitude>
	<configTrackVolumeFirebase>100</configTrackVolumeFirebase>
	<configDebugMode>0</configDebugMode>
	<configRange>7</configRange>
</listConfigRoot>
